<?php
// Shared helpers of the program's HTML reports. Texts are Windows-1252, as the program hands them over.
function h($text)
{
    return htmlspecialchars((string)$text, ENT_QUOTES | ENT_SUBSTITUTE, 'Windows-1252');
}

// Minutes as hours "h:mm", with a sign.
function tunnid($minutes)
{
    $m = (int)$minutes;
    $sign = $m < 0 ? '-' : '';
    $m = abs($m);
    return sprintf('%s%d:%02d', $sign, intdiv($m, 60), $m % 60);
}

// A day cell: the program's blank stays as it is, everything else is escaped.
function lahter($text)
{
    return $text === '&#160;' ? $text : h($text);
}

function lehe_algus($title)
{
    echo "<!DOCTYPE html>\n<html lang=\"et\">\n<head>\n<meta charset=\"windows-1252\">\n<title>", h($title), "</title>\n",
        "<style>\nbody { font-family: sans-serif; font-size: 10pt; }\n",
        "table { border-collapse: collapse; margin-bottom: 1em; }\n",
        "th, td { border: 1px solid #999; padding: 1px 4px; }\n",
        "th { background: #e8e8e8; }\n",
        "td { white-space: nowrap; }\n td.n, th.n { text-align: right; }\n td.p { text-align: center; min-width: 2.2em; }\n",
        "</style>\n</head>\n<body>\n<h1>", h($title), "</h1>\n";
}

function lehe_lopp()
{
    echo "</body>\n</html>\n";
}
