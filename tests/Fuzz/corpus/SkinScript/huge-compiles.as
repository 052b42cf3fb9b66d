string s; for (int i = 0; i < 65536; ++i) s += "int v" + i + " = " + i + ";\n";
try { exec(s); } catch {} try { compile(s); } catch {} try { eval(s); } catch {} compileEval(s);
