// The "Plural-Forms" rule of a catalog header, as the program's own .mo reader evaluates it:
// the rules of the program's languages and of harder ones, and headers that must not harm.
#include "i18n/plural_forms.h"

#include <gtest/gtest.h>

namespace {

std::string Header(const std::string& rule) {
  return "Project-Id-Version: test\nContent-Type: text/plain; charset=UTF-8\nPlural-Forms: " +
         rule + "\n";
}

TEST(PluralForms, RulesOfLanguages) {
  const struct {
    const char* language;
    const char* rule;
    int count;
    std::vector<int> indexes;  // for the counts 0, 1, 2, ...
  } rows[] = {
      {"en, de, nl, tr", "nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1}},
      {"fr", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1}},
      {"ja", "nplurals=1; plural=0;", 1, {0, 0, 0, 0}},
      {"no blanks", "nplurals=2;plural=n>1", 2, {0, 0, 1, 1}},
      {"ru", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
             "(n%100<10 || n%100>=20) ? 1 : 2);", 3,
       {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 1}},
      {"ar", "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 "
             ": n%100>=11 ? 4 : 5;", 6,
       {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4}},
      {"ga (arithmetic)", "nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :"
                          "(n>6 && n<11) ? 3 : 4;", 5,
       {4, 0, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}},
      {"! and arithmetic", "nplurals=2; plural=!(n - 1 + 2 * 0 / 1);", 2, {0, 1, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    const TPluralForms forms = TPluralForms::FromHeader(Header(row.rule));
    EXPECT_EQ(row.count, forms.Count());
    for (size_t n = 0; n < row.indexes.size(); ++n)
      EXPECT_EQ(row.indexes[n], forms.IndexOf(n)) << "n = " << n;
  }
}

// A header that can't be read gives the English rule; an index outside the forms is the first
// form; a division by zero counts 0. None of them may crash or hang.
TEST(PluralForms, HostileHeadersFallBackSafely) {
  const std::string deep = std::string(100000, '(') + "n" + std::string(100000, ')');
  const struct {
    const char* what;
    std::string header;
    int count;
    std::vector<int> indexes;
  } rows[] = {
      {"no field", "Content-Type: text/plain; charset=UTF-8\n", 2, {1, 0, 1}},
      {"no expression", Header("nplurals=3;"), 2, {1, 0, 1}},
      {"syntax error", Header("nplurals=3; plural=n ? 1;"), 2, {1, 0, 1}},
      {"unknown operator", Header("nplurals=3; plural=n | 2;"), 2, {1, 0, 1}},
      {"trailing words", Header("nplurals=2; plural=n != 1 x;"), 2, {1, 0, 1}},
      {"no forms", Header("nplurals=0; plural=0;"), 2, {1, 0, 1}},
      {"too many forms", Header("nplurals=1000; plural=n;"), 2, {1, 0, 1}},
      {"huge number", Header("nplurals=2; plural=n > 99999999999999999999;"), 2, {1, 0, 1}},
      {"nested too deep", Header("nplurals=2; plural=" + deep + ";"), 2, {1, 0, 1}},
      {"index beyond the forms", Header("nplurals=2; plural=n;"), 2, {0, 1, 0, 0}},
      {"division by zero", Header("nplurals=2; plural=(n / 0) + (n % 0) + 1;"), 2, {1, 1, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TPluralForms forms = TPluralForms::FromHeader(row.header);
    EXPECT_EQ(row.count, forms.Count());
    for (size_t n = 0; n < row.indexes.size(); ++n)
      EXPECT_EQ(row.indexes[n], forms.IndexOf(n)) << "n = " << n;
  }
}

}  // namespace
