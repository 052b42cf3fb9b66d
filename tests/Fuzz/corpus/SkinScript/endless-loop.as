while (true) { exec("while (true) {}"); }
