<?php
// The month's schedule of a list of contracts: one row per contract, one cell per day (what the cell shows
// is the report's choice), then the month's work, norm and overtime and the days worked.
require 'wex.inc.php';

$aasta = (int)wex_GetReportParamValue('kuupaev', 'yyyy');
$kuu = (int)wex_GetReportParamValue('kuupaev', 'm');
$paevi = (int)date('t', mktime(12, 0, 0, $kuu, 1, $aasta));
$kuud = unserialize(wex_GetDescriptions(5));
$veerud = explode(',', wex_GetDescriptions(1));
$summad = explode(',', wex_GetDescriptions(2));
$summaVeerud = array(3, 4, 5, 10);

lehe_algus(wex_GetReportParamValue('', 'Name'));
echo '<p>', h($kuud[$kuu]), ' ', $aasta, "</p>\n<table class=\"tabel\">\n<tr><th>", h($veerud[0]), '</th><th>', h($veerud[5]), '</th>';
for ($p = 1; $p <= $paevi; $p++) {
    echo '<th>', $p, '</th>';
}
foreach ($summaVeerud as $s) {
    echo '<th>', h($summad[$s]), '</th>';
}
echo "</tr>\n";

$ridu = wex_GetRecordCount();
for ($r = 0; $r < $ridu; $r++) {
    wex_ProgressBarStepIt();
    $leping = unserialize(wex_RowItemAsArray($r));
    echo '<tr data-leping="', (int)$leping[0], '"><td>', h(wex_GetTLItem($r, 0)), '</td><td>', h(wex_GetTLItem($r, 5)), '</td>';
    for ($p = 1; $p <= $paevi; $p++) {
        echo '<td class="p">', lahter(wex_GetGraafikuPaev($r, $p)), '</td>';
    }
    foreach ($summaVeerud as $s) {
        echo '<td class="n">', h(wex_GetGraafikuReaSumma($r, $s)), '</td>';
    }
    echo "</tr>\n";
}
echo "</table>\n";
lehe_lopp();
