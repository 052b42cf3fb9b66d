string s = "a";
int n = (s + "").length();
int Len(string t) { return t.length(); }
int m = Len(s + "") + Len(s + s) + n;
string Twice(const string &in t) { return t + t; }
int k = Twice(s + "b").length() + Twice(Twice(s)).findFirst("a");
void f() { double d = 1; string t = s + d; int64 w = 2; string u = t + w + s; print(u + (t + "") + formatInt(w)); }
