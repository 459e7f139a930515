/*
 * A file-local parse that gives a text's first character as int.
 */
namespace {
int parse(const char* text)
{
    return text[0];
}
}
