string s = "x"; string t = "y"; while (true) { s += s; t = t + t; }
