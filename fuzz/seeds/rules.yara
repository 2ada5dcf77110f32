rule a { strings: $a = "abc" condition: $a }
rule b : tag { meta: x = 1 condition: filesize < 10 }
include "other.yara"
import "pe"
