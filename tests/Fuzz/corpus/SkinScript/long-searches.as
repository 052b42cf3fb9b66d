string a = "a"; while (a.length() < (1 << 20)) a += a; string p = a.substr(0, 1 << 19) + "b";
int x = a.findFirstOf(p) + a.findLastNotOf(p + "a") + a.findFirst(p) + a.findLast(p); array<string>@ s = a.split(p);
