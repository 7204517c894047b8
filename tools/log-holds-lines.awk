# Every line of the first file, in its order, among the lines of the second; the second's other lines
# must each repeat one of the first's (a write cut short at process end may be written again).
FNR == NR { want[++n] = $0; seen[$0] = 1; next }
{ if (i < n && $0 == want[i + 1]) { ++i } else if (!($0 in seen)) { print "not of the transaction: " $0; bad = 1 } }
END { if (i < n) { print "missing from line " i + 1 ": " want[i + 1]; bad = 1 } exit bad }
