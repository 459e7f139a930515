<?php
// The overtime period of each contract that holds the chosen month: per month of the period its norm,
// work, overtime and deficit, then the period's sums and the moment overtime starts.
require 'wex.inc.php';

$aasta = (int)wex_GetReportParamValue('kuupaev', 'yyyy');
$kuu = (int)wex_GetReportParamValue('kuupaev', 'm');
$kuud = unserialize(wex_GetDescriptions(4));
lehe_algus(wex_GetReportParamValue('', 'Name'));
echo '<p>', h($kuud[$kuu]), ' ', $aasta, "</p>\n";

$ridu = wex_GetRecordCount();
for ($r = 0; $r < $ridu; $r++) {
    wex_ProgressBarStepIt();
    $d = unserialize(wex_GetRowItem($r, "@PerYHData:$aasta,$kuu"));
    if (!is_array($d)) {
        continue;
    }
    list($p, $algAasta, $algKuu) = $d[0];
    $periood = $d[$p + 1];
    $leping = unserialize(wex_RowItemAsArray($r));
    echo '<table class="periood" data-leping="', (int)$leping[0], "\">\n<tr><th>", h(wex_GetTLItem($r, 0)),
        '</th>';
    for ($k = 1; $k <= $p; $k++) {
        $m = ($algKuu + $k - 2) % 12 + 1;
        echo '<th>', h($kuud[$m]), '</th>';
    }
    echo "<th>Periood</th></tr>\n";
    $read = array(
        array('Normtunnid', 4, 4),
        array('T&ouml;&ouml;tunnid', -1, -1),
        array('&Uuml;letunnid', 0, 0),
        array('Puudu', 5, 5),
    );
    foreach ($read as $rida) {
        echo '<tr><td>', $rida[0], '</td>';
        for ($k = 1; $k <= $p; $k++) {
            $v = $rida[1] < 0 ? $d[$k][6] + $d[$k][7] + $d[$k][8] : $d[$k][$rida[1]];
            echo '<td class="n">', tunnid($v), '</td>';
        }
        $v = $rida[2] < 0 ? '' : tunnid($periood[$rida[2]]);
        echo '<td class="n">', $v, "</td></tr>\n";
    }
    echo '<tr><td>Haigep&auml;evi</td>';
    for ($k = 1; $k <= $p; $k++) {
        echo '<td class="n">', (int)$d[$k][11], '</td>';
    }
    echo "<td></td></tr>\n<tr><td>&Uuml;letunnid alates</td><td colspan=\"", $p + 1, '">', h($periood[6]), "</td></tr>\n</table>\n";
}
lehe_lopp();
