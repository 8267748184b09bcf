/*
 * Unpacks an aggregate with structured bindings, after counting how many brace initialisers its
 * type accepts. The count comes first, at compile time, and selects one branch in each of two
 * ladders. One ladder binds a real object and hands its members to a callback; the other binds an
 * object that is declared without a definition and yields its members' addresses, which the
 * compiler prints into a function's text, from which the names are cut. Both ladders number the
 * members from 0 in declaration order, so a name and a visited member with the same index belong
 * together. Nothing is stored at run time.
 */
#pragma once
// The members of a plain struct of hooks, visited in order with their names, so a test can look
// at every entry of a hook table without listing them (a member added later is visited too).
// Works on aggregates of up to 48 members without base classes. Names need a compiler that takes
// the address of a member of an object as a template argument (GCC; clang from 17): elsewhere
// fieldName() is empty and a caller names a member by its place.
#include <cstddef>
#include <string_view>
#include <array>
#include <tuple>
#include <utility>

namespace fieldvisit {

namespace detail {

// Probe value for counting: it claims to convert to whatever type the member at its place in the
// braces has, so the count needs to know nothing about the member types of T.
struct AnyField {
    // The target type is deduced from the member being initialised. There is no body because the
    // conversion is named just inside a requires expression, which is never evaluated; a call that
    // really ran would fail at link time.
    template <class T>
    operator T() const;
};

// Counts by trial: the pack A holds one AnyField for each initialiser already accepted, and the
// function calls itself with one more until T refuses. For a struct of two pointers, T{any} and
// T{any, any} compile, T{any, any, any} does not, and the pack then holds 2 types, which is the
// result. The pack must start empty, as fieldCount() starts it.
template <class T, class... A>
constexpr std::size_t count()
{
    // An aggregate may be given fewer initialisers than it has members, so the short attempts
    // compile as long as the members left over can be initialised from empty braces; a later
    // member without a default value would end the count early. Too many initialisers make the
    // requires expression false instead of causing an error, and if constexpr then drops the
    // recursive call, which is what ends the recursion.
    if constexpr (requires { T{std::declval<A>()..., std::declval<AnyField>()}; })
        return count<T, A..., AnyField>();
    else
        return sizeof...(A);
}

// Never defined: only the addresses of its members are taken, at compile time.
template <class T>
extern T fake;

// The template argument is the address of one member of fake<T>. A different address gives a
// different instantiation, and so a different function text, which is how the member's name gets
// into a string at all.
template <auto P>
constexpr std::string_view rawName()
{
    // GCC and Clang expand this to the signature of the current instantiation, template arguments
    // included. The array behind it has static storage, so the returned view stays valid after the
    // function ends and can be cut and passed on without copying. The wording belongs to the
    // compiler, not to the language standard, so memberName() depends on it.
    return __PRETTY_FUNCTION__;
}

// The member's name out of "... [with auto P = (& fake<T>.T::name)]".
constexpr std::string_view memberName(std::string_view raw)
{
    // The search runs from the back because the signature holds earlier brackets, such as the
    // empty parameter list of rawName(). The last one closes the printed address, and the name
    // ends just before it.
    const std::size_t end = raw.rfind(')');
    // Searching backwards from the bracket leaves out whatever the compiler prints after it, for
    // instance type aliases with a :: of their own. This finds the second colon of the last ::
    // before the name.
    const std::size_t colon = raw.rfind(':', end);
    // Needed for a text where the name follows the object directly. In "(& fake<a::T>.name)" the
    // last colon is at 10, inside the template argument, and the dot at 13 is the mark that really
    // precedes the name.
    const std::size_t dot = raw.rfind('.', end);
    // Takes whichever mark stands later, since the name starts after the last one. The npos cases
    // are sorted out first because npos is the largest size_t and would win a plain comparison:
    // with no colon and a dot at 5 the result is 5, with a colon at 13 and a dot at 10 it is 13,
    // and with neither it stays npos.
    std::size_t begin = colon == std::string_view::npos ? dot : (dot == std::string_view::npos ? colon : (colon > dot ? colon : dot));
    // When the text does not have the expected shape, the whole of it is returned, so a test
    // message still shows something to go by. Without this check a begin of npos would wrap to 0
    // in begin + 1, and the cut would quietly start at the front of the text.
    if (begin == std::string_view::npos || end == std::string_view::npos || end <= begin)
        return raw;
    // Both marks are left out, hence the + 1 and the - 1. In "(& fake<T>.T::name)" the last colon
    // is at 13 and the bracket at 18, so the cut starts at 14 and is 18 - 13 - 1 = 4 characters
    // long: "name". The result is a view into raw, not a copy.
    return raw.substr(begin + 1, end - begin - 1);
}

} // namespace detail

// Starts the trial count with no initialisers accepted yet. It stands between the two detail
// blocks because it needs count() from the first, while both ladders in the second need it. Each
// member is expected to take exactly one initialiser: a built-in array member takes one per
// element, so its elements would be counted where a structured binding sees a single member.
template <class T>
constexpr std::size_t fieldCount()
{
    return detail::count<T>();
}

namespace detail {

// Gives a tuple of pointers to the members of fake<T>, in declaration order, so that std::get<I>
// on it is the address of member I. The language cannot unpack an object into a number of bindings
// that depends on a template parameter here, so there is one written-out branch for each count.
// The return type is deduced from the one branch that is kept, and therefore differs with T.
template <class T>
constexpr auto tieFake()
{
    // Has to be constexpr: it is the condition of the static_assert and of the if constexpr ladder
    // below.
    constexpr std::size_t n = fieldCount<T>();
    // The bounds are those of the ladder below. With 49 members no branch would be kept, the
    // function would return void, and the compiler would complain about std::get in fieldName()
    // instead of giving this message. Raising the limit takes a new branch here, a matching one in
    // forEach(), and the new number in this line.
    static_assert(n >= 1 && n <= 48, "fieldvisit: 1 to 48 members");
    // if constexpr, not a plain if: the number of bindings must equal the number of members
    // exactly, so the branches for other counts would not compile for this T. As they depend on T,
    // they are discarded without being instantiated.
    if constexpr (n == 1) {
        // The reference matters. It binds to fake<T> itself and reads no member value, which is
        // why a missing definition does no harm. With plain auto the object would be copied, which
        // needs its value, and the addresses would be those of a local copy, which cannot be
        // template arguments.
        auto& [m0] = fake<T>;
        // The address of a binding is the address of the member it names. Because fake<T> is a
        // variable with static storage, this address is a constant, fit to be the argument of
        // rawName().
        return std::make_tuple(&m0);
    }
    else if constexpr (n == 2) {
        auto& [m0, m1] = fake<T>;
        // For a struct with members open and close, element 0 is the address of open and element 1
        // that of close; rawName() on element 1 then prints a text ending in close.
        return std::make_tuple(&m0, &m1);
    }
    else if constexpr (n == 3) {
        auto& [m0, m1, m2] = fake<T>;
        // The pointers keep their own types, so three members of different types give a tuple of
        // three different pointer types. That is why a tuple is returned and not an array.
        return std::make_tuple(&m0, &m1, &m2);
    }
    else if constexpr (n == 4) {
        auto& [m0, m1, m2, m3] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3);
    }
    else if constexpr (n == 5) {
        auto& [m0, m1, m2, m3, m4] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4);
    }
    else if constexpr (n == 6) {
        auto& [m0, m1, m2, m3, m4, m5] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5);
    }
    else if constexpr (n == 7) {
        auto& [m0, m1, m2, m3, m4, m5, m6] = fake<T>;
        // The pointers must be listed in the order of the bindings, without a gap. Two of them
        // swapped would still compile and would merely give two members each other's name, so a
        // slip in this ladder shows up in the names and not as a build error.
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6);
    }
    else if constexpr (n == 8) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7);
    }
    else if constexpr (n == 9) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8);
    }
    else if constexpr (n == 10) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9);
    }
    else if constexpr (n == 11) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10);
    }
    else if constexpr (n == 12) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11);
    }
    else if constexpr (n == 13) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12);
    }
    else if constexpr (n == 14) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13);
    }
    else if constexpr (n == 15) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14);
    }
    else if constexpr (n == 16) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15);
    }
    else if constexpr (n == 17) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16);
    }
    else if constexpr (n == 18) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17);
    }
    else if constexpr (n == 19) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18);
    }
    else if constexpr (n == 20) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19);
    }
    else if constexpr (n == 21) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20);
    }
    else if constexpr (n == 22) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21);
    }
    else if constexpr (n == 23) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22);
    }
    else if constexpr (n == 24) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23);
    }
    else if constexpr (n == 25) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24);
    }
    else if constexpr (n == 26) {
        // A hook table that grows from 25 to 26 members moves from the branch above to this one by
        // itself, because the count is taken from the type. The ladder needs an edit just when a
        // table outgrows its last branch.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25);
    }
    else if constexpr (n == 27) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26);
    }
    else if constexpr (n == 28) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27);
    }
    else if constexpr (n == 29) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28);
    }
    else if constexpr (n == 30) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29);
    }
    else if constexpr (n == 31) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30);
    }
    else if constexpr (n == 32) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31);
    }
    else if constexpr (n == 33) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32);
    }
    else if constexpr (n == 34) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33);
    }
    else if constexpr (n == 35) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34);
    }
    else if constexpr (n == 36) {
        // The names m0, m1 and so on are local to their branch and have no tie to the real member
        // names; those come solely from the addresses taken of them. The highest number is one
        // less than the count, here m35 for 36 members.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35);
    }
    else if constexpr (n == 37) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36);
    }
    else if constexpr (n == 38) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37);
    }
    else if constexpr (n == 39) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38);
    }
    else if constexpr (n == 40) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39);
    }
    else if constexpr (n == 41) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40);
    }
    else if constexpr (n == 42) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41);
    }
    else if constexpr (n == 43) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41, &m42);
    }
    else if constexpr (n == 44) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41, &m42, &m43);
    }
    else if constexpr (n == 45) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41, &m42, &m43, &m44);
    }
    else if constexpr (n == 46) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41, &m42, &m43, &m44, &m45);
    }
    else if constexpr (n == 47) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41, &m42, &m43, &m44, &m45, &m46);
    }
    else if constexpr (n == 48) {
        // Last branch, and the reason for the 48 in the static_assert above. A further branch goes
        // after this one, with m48 as its additional binding.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47] = fake<T>;
        return std::make_tuple(&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &m17, &m18, &m19, &m20, &m21, &m22, &m23, &m24, &m25, &m26, &m27, &m28, &m29, &m30, &m31, &m32, &m33, &m34, &m35, &m36, &m37, &m38, &m39, &m40, &m41, &m42, &m43, &m44, &m45, &m46, &m47);
    }
}

// The run-time counterpart of tieFake(): the same ladder of counts, but over an object that really
// exists, so the callback gets the live members. There is no range check here; for a count outside
// 1 to 48 no branch is kept and the callback is not called. It does not use the names, so it works
// on compilers where they are missing as well.
template <class T, class V>
void forEach(T& t, V&& v)
{
    // Taken from the type alone, so the object's contents play no part: a hook that is null is
    // still counted and visited.
    constexpr std::size_t n = fieldCount<T>();
    // The choice is made at compile time for the same reason as in tieFake(): a binding list of
    // the wrong length does not compile, even in a branch that would not run. In the finished
    // program just the calls of one branch remain.
    if constexpr (n == 1) {
        // Bound by reference, so the callback works on the caller's object: assigning to its
        // second argument changes t itself. If t is const, the members reach the callback as const
        // too.
        auto& [m0] = t;
        // The index is an int literal. The callback is called as an lvalue and is not forwarded,
        // because from two members on it is called again and must not have been moved from. What
        // it returns is ignored, so it cannot end the visit early by a return value.
        v(0, m0);
    }
    else if constexpr (n == 2) {
        auto& [m0, m1] = t;
        // The calls are separate statements, which fixes their order: member 0 is finished before
        // member 1 begins. If the callback throws, the members after that point are not visited.
        v(0, m0); v(1, m1);
    }
    else if constexpr (n == 3) {
        auto& [m0, m1, m2] = t;
        // The member types may differ from call to call, so the callback has to accept all of
        // them, for example as a lambda with an auto& parameter. One that takes a single fixed
        // type fails to compile as soon as a member does not convert to it.
        v(0, m0); v(1, m1); v(2, m2);
    }
    else if constexpr (n == 4) {
        auto& [m0, m1, m2, m3] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3);
    }
    else if constexpr (n == 5) {
        auto& [m0, m1, m2, m3, m4] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4);
    }
    else if constexpr (n == 6) {
        auto& [m0, m1, m2, m3, m4, m5] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5);
    }
    else if constexpr (n == 7) {
        auto& [m0, m1, m2, m3, m4, m5, m6] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6);
    }
    else if constexpr (n == 8) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7);
    }
    else if constexpr (n == 9) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8);
    }
    else if constexpr (n == 10) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9);
    }
    else if constexpr (n == 11) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10);
    }
    else if constexpr (n == 12) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11);
    }
    else if constexpr (n == 13) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12);
    }
    else if constexpr (n == 14) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13);
    }
    else if constexpr (n == 15) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14);
    }
    else if constexpr (n == 16) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15);
    }
    else if constexpr (n == 17) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16);
    }
    else if constexpr (n == 18) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17);
    }
    else if constexpr (n == 19) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18);
    }
    else if constexpr (n == 20) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19);
    }
    else if constexpr (n == 21) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20);
    }
    else if constexpr (n == 22) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21);
    }
    else if constexpr (n == 23) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22);
    }
    else if constexpr (n == 24) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23);
    }
    else if constexpr (n == 25) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24);
    }
    else if constexpr (n == 26) {
        // The numbers agree with tieFake(): the member passed here with index 25 is element 25 of
        // the tuple there. A test can therefore use the index it receives to look up the member's
        // name.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25);
    }
    else if constexpr (n == 27) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26);
    }
    else if constexpr (n == 28) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27);
    }
    else if constexpr (n == 29) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28);
    }
    else if constexpr (n == 30) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29);
    }
    else if constexpr (n == 31) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30);
    }
    else if constexpr (n == 32) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31);
    }
    else if constexpr (n == 33) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32);
    }
    else if constexpr (n == 34) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33);
    }
    else if constexpr (n == 35) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34);
    }
    else if constexpr (n == 36) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = t;
        // The literal and the binding in a call must carry the same number. A mismatch would
        // compile and report a member under the wrong index, and so under the wrong name, which
        // makes this pairing the thing to check after an edit.
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35);
    }
    else if constexpr (n == 37) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36);
    }
    else if constexpr (n == 38) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37);
    }
    else if constexpr (n == 39) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38);
    }
    else if constexpr (n == 40) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39);
    }
    else if constexpr (n == 41) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40);
    }
    else if constexpr (n == 42) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41);
    }
    else if constexpr (n == 43) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41); v(42, m42);
    }
    else if constexpr (n == 44) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41); v(42, m42); v(43, m43);
    }
    else if constexpr (n == 45) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41); v(42, m42); v(43, m43); v(44, m44);
    }
    else if constexpr (n == 46) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41); v(42, m42); v(43, m43); v(44, m44); v(45, m45);
    }
    else if constexpr (n == 47) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46] = t;
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41); v(42, m42); v(43, m43); v(44, m44); v(45, m45); v(46, m46);
    }
    else if constexpr (n == 48) {
        // Must stay level with the last branch of tieFake(). A count handled there but not here
        // would give names for members that are not visited, with no message from the compiler.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47] = t;
        // Indexes run from 0, so the last call for 48 members has 47.
        v(0, m0); v(1, m1); v(2, m2); v(3, m3); v(4, m4); v(5, m5); v(6, m6); v(7, m7); v(8, m8); v(9, m9); v(10, m10); v(11, m11); v(12, m12); v(13, m13); v(14, m14); v(15, m15); v(16, m16); v(17, m17); v(18, m18); v(19, m19); v(20, m20); v(21, m21); v(22, m22); v(23, m23); v(24, m24); v(25, m25); v(26, m26); v(27, m27); v(28, m28); v(29, m29); v(30, m30); v(31, m31); v(32, m32); v(33, m33); v(34, m34); v(35, m35); v(36, m36); v(37, m37); v(38, m38); v(39, m39); v(40, m40); v(41, m41); v(42, m42); v(43, m43); v(44, m44); v(45, m45); v(46, m46); v(47, m47);
    }
}
} // namespace detail

#if defined(__clang__) && __clang_major__ < 17
// Lets a caller find out beforehand whether fieldName() gives a text, and fall back to the
// member's index where it does not. The condition is written out again inside fieldName(), and the
// two have to be changed together, or this flag would promise names that come back empty.
inline constexpr bool kHasNames = false;
#else
inline constexpr bool kHasNames = true;
#endif

// The name of member I of T ("SetMenuCaptions"), empty where the compiler cannot tell.
template <class T, std::size_t I>
constexpr std::string_view fieldName()
{
#if defined(__clang__) && __clang_major__ < 17
    // An empty view of length 0. Nothing here mentions rawName() or tieFake(), so they are not
    // instantiated on these compilers, which would reject a member's address as a template
    // argument. The static_assert on the number of members is therefore not reached by this way
    // either.
    return {};
#else
    return detail::memberName(detail::rawName<std::get<I>(detail::tieFake<T>())>());
#endif
}

// Calls v(index, member) for every member of t in order.
template <class T, class V>
void forEachField(T& t, V&& v)
{
    // Here v is a named variable and so is passed as an lvalue, even when the caller wrote the
    // lambda in place. The same callback object thus serves the whole visit, and what it counts or
    // collects in its own state carries over from one member to the next.
    detail::forEach(t, v);
}

// The names of T's members in order.
template <class T>
auto fieldNames()
{
    return []<std::size_t... I>(std::index_sequence<I...>) {
        // The pack expands in order, so element i is the name of the member that forEachField()
        // visits with index i. Where the compiler gives no names the array keeps its full length
        // with empty entries, and indexing it by member remains valid. The views point to text
        // with static storage, so they may outlive the array.
        return std::array<std::string_view, sizeof...(I)>{fieldName<T, I>()...};
    }(std::make_index_sequence<fieldCount<T>()>{});
}

} // namespace fieldvisit
