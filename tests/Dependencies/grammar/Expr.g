grammar Expr;
options { language = C; }

@parser::includes { #include <stdlib.h> }

prog returns [int value]
    : e=expr EOF { $value = $e.value; }
    ;

expr returns [int value]
    : a=term { $value = $a.value; }
      ( '+' b=term { $value += $b.value; }
      | '-' b=term { $value -= $b.value; }
      )*
    ;

term returns [int value]
    : a=factor { $value = $a.value; }
      ( '*' b=factor { $value *= $b.value; }
      | '/' b=factor { $value /= $b.value; }
      )*
    ;

factor returns [int value]
    : INT { $value = atoi((const char *)$INT.text->chars); }
    | '(' e=expr ')' { $value = $e.value; }
    ;

INT : '0'..'9'+ ;
WS  : (' ' | '\t' | '\r' | '\n')+ { $channel = HIDDEN; } ;
