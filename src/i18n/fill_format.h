// Fills a translated printf-style format safely: each "%s" or "%d" takes the next argument
// (already converted to text), "%%" is "%", anything else is copied. A catalog entry with a
// wrong or missing directive can therefore never misuse memory; surplus directives stay empty.
#pragma once

#include <initializer_list>
#include <string>

std::string FillFormat(const std::string& format, std::initializer_list<std::string> args);
