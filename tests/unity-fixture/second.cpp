/*
 * A file-local parse overload that hands its double back unchanged.
 */
namespace {
double parse(double value)
{
    return value;
}
}
