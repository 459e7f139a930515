#!/usr/bin/perl
# Writes the .xls fixture of the import-source tests (BIFF8, Spreadsheet::WriteExcel): usage make_xls.pl OUT.xls
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my $book = Spreadsheet::WriteExcel->new($ARGV[0]) or die "cannot write $ARGV[0]\n";
my $date = $book->add_format(num_format => 'yyyy-mm-dd');
my $time = $book->add_format(num_format => 'hh:mm');
my $moment = $book->add_format(num_format => 'dd.mm.yyyy hh:mm');

my $sheet = $book->add_worksheet('Andmed');
$sheet->write_string(0, $_->[0], $_->[1]) for ([0, 'Allüksuse nimi'], [1, 'Kuupäev'], [2, 'Algus'], [3, 'Koormus'],
                                              [4, 'Kogus'], [5, 'Märge'], [6, 'Hetk']);
$sheet->write_string(1, 0, 'Šveitsi ladu 1');
$sheet->write_date_time(1, 1, '2014-02-14T', $date);
$sheet->write_date_time(1, 2, 'T08:30', $time);
$sheet->write_number(1, 3, 0.75);
$sheet->write_number(1, 4, 12);
$sheet->write_string(1, 5, 'esimene');
$sheet->write_date_time(1, 6, '2014-02-14T17:45', $moment);
$sheet->write_string(2, 0, 'Ladu 2');
$sheet->write_date_time(2, 2, 'T17:00', $time);
$sheet->write_number(2, 3, 1);
$sheet->write_number(2, 4, 3);

my $second = $book->add_worksheet('Teine');
$second->write_string(0, 0, 'Nimi');
$second->write_string(1, 0, 'üks');
$book->close();
