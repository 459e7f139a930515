#pragma once
// Names and literals that must be spliced into statement text (DDL takes no parameters): checked or quoted.

#include <QString>

namespace fb {

// A plain SQL identifier: a letter, then letters, digits, '_' or '$', at most 31 characters.
bool isValidIdentifier(const QString& name);
// The name unchanged when valid; otherwise fb::Error naming it.
QString checkedIdentifier(const QString& name);
// 'text' with every apostrophe doubled.
QString quoteLiteral(const QString& text);

}  // namespace fb
