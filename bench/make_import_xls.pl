#!/usr/bin/perl
# Writes the .xls of bench_import's standard imports (BIFF8, Spreadsheet::WriteExcel): make_import_xls.pl OUT.xls KIND ROWS
# KIND is "employees" (eesnimi, perenimi, kood, isikukood) or "doors" (kaart, uks, aeg as a date-time cell).
use strict;
use warnings;
use Spreadsheet::WriteExcel;

my ($out, $kind, $rows) = @ARGV;
my $book = Spreadsheet::WriteExcel->new($out) or die "cannot write $out\n";
my $moment = $book->add_format(num_format => 'yyyy-mm-dd hh:mm');
my $sheet = $book->add_worksheet('Andmed');
if ($kind eq 'employees') {
    $sheet->write_string(0, $_->[0], $_->[1]) for ([0, 'eesnimi'], [1, 'perenimi'], [2, 'kood'], [3, 'isikukood']);
} else {
    $sheet->write_string(0, $_->[0], $_->[1]) for ([0, 'kaart'], [1, 'uks'], [2, 'aeg']);
}
while (my $line = <STDIN>) {
    chomp $line;
    my @f = split /;/, $line, -1;
    my $r = $. ;
    if ($kind eq 'employees') {
        $sheet->write_string($r, $_, $f[$_]) for 0 .. 3;
    } else {
        $sheet->write_string($r, 0, $f[0]);
        $sheet->write_string($r, 1, $f[1]);
        (my $iso = $f[2]) =~ s/ /T/;
        $sheet->write_date_time($r, 2, $iso, $moment);
    }
}
$book->close();
