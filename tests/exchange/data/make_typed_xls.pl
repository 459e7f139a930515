#!/usr/bin/perl
# Writes the .xls of the typed-values fixture (BIFF8, Spreadsheet::WriteExcel): make_typed_xls.pl OUT.xls TAG
# Columns nimi, kood, eelarve, alates, kuni, algus, aeg on sheet "Andmed"; see TypedFile in SourceFixtures.h.
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my ($out, $tag) = @ARGV;
my $book = Spreadsheet::WriteExcel->new($out) or die "cannot write $out\n";
my $date = $book->add_format(num_format => 'yyyy-mm-dd');
my $time = $book->add_format(num_format => 'hh:mm');
my $moment = $book->add_format(num_format => 'yyyy-mm-dd hh:mm:ss');
my $sheet = $book->add_worksheet('Andmed');
$sheet->write_string(0, $_, (qw(nimi kood eelarve alates kuni algus aeg))[$_]) for 0 .. 6;
# name, budget, end (a day number: -1 is no date, which the library read as 1900-01-01), start, moment
my @rows = (['Hea', 100.5, 42004, 'T08:30', '2014-02-14T23:59:59'],
            ['Lõpp', 100.5, -1, 'T08:30', '2014-02-14T08:00:00'],
            ['Arv', 'nan', 42004, 'T08:30', '2014-02-14T08:00:00'],
            ['Kell', 100.5, 42004, '8h00', '2014-02-14T08:00:00'],
            ['Kevad', 100.5, 42004, 'T08:30', '2025-03-30T03:30:00'],
            ['Aasta', 100.5, 42004, 'T08:30', '30.03.25 02:59']);
my $r = 1;
for my $row (@rows) {
    my ($name, $budget, $end, $start, $at) = @$row;
    $sheet->write_string($r, 0, "$name $tag");
    $sheet->write_string($r, 1, $tag . chr(ord('A') + $r - 1));
    $sheet->write_number($r, 2, $budget eq 'nan' ? 9**9**9 / 9**9**9 : $budget);
    $sheet->write_number($r, 3, 41684, $date);
    $sheet->write_number($r, 4, $end, $date);
    $start =~ /^T/ ? $sheet->write_date_time($r, 5, $start, $time) : $sheet->write_string($r, 5, $start);
    $at =~ /T/ ? $sheet->write_date_time($r, 6, $at, $moment) : $sheet->write_string($r, 6, $at);
    ++$r;
}
$book->close();
