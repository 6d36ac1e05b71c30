// The licence text of the about boxes: the program's MIT licence, laid out for the box's
// licence page in lines of about 40 characters. Each line is a text of the message catalogs
// (translated line by line like the box's other texts).
#pragma once

#include <string>

// The English text: the title "License Agreement", an introduction, and the sections
// ". Disclaimer of Warranty", ". License" and ". Restrictions on Use", each heading followed
// by a blank line and its paragraph. Lines are separated by line feeds.
std::string LicenseLines();
