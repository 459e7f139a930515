<?php
// The units with the number of their contracts valid on the chosen day and the contracts' summed workload.
require 'wex.inc.php';

lehe_algus(wex_GetReportParamValue('', 'Name'));
echo '<p>', h(wex_GetReportParamValue('kuupaev', 'dd.mm.yyyy')), "</p>\n";
echo "<table class=\"yksused\">\n<tr><th>All&uuml;ksus</th><th>Lepinguid</th><th>Koormus</th></tr>\n";
$kokku = 0;
$koormus = 0.0;
if (wex_GetRecordCount() > 0) {
    do {
        wex_ProgressBarStepIt();
        $rida = unserialize(wex_RowItemAsArray(0));
        $kokku += $rida[2];
        $koormus += (float)$rida[3];
        echo '<tr data-yksus="', (int)$rida[0], '"><td>', h($rida[1]), '</td><td class="n">', (int)$rida[2],
            '</td><td class="n">', number_format((float)$rida[3], 2, ',', ' '), "</td></tr>\n";
    } while (!wex_QueryNextRow());
}
echo '<tr><th>Kokku</th><th class="n">', $kokku, '</th><th class="n">', number_format($koormus, 2, ',', ' '), "</th></tr>\n</table>\n";
lehe_lopp();
