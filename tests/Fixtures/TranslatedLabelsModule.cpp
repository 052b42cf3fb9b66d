// A module of resources only, loaded as data by the message box tests: a string table that
// translates some of the message box's labels and leaves the others out.
