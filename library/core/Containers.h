#pragma once

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace KOLVO {

// The runtime's containers are value types over the standard ones; each has a
// virtual destructor so that records holding them can be extended by
// derivation. BasicArray grows to size + max(size, inserted), which is the
// standard vector's own rule.

// The allocator of the arrays of a type; a type may name its own (a script's
// fragments come from the script's arena while it loads).
template<class T>
struct ArrayAllocator {
    using type = std::allocator<T>;
};

template<class T, class Allocator = typename ArrayAllocator<T>::type>
class BasicArray : public std::vector<T, Allocator> {
public:
    using std::vector<T, Allocator>::vector;
    BasicArray() = default;
    BasicArray(const BasicArray&) = default;
    BasicArray(BasicArray&&) noexcept = default;
    BasicArray& operator=(const BasicArray&) = default;
    BasicArray& operator=(BasicArray&&) noexcept = default;
    virtual ~BasicArray() = default;
};

template<class T>
class BasicList : public std::list<T> {
public:
    using std::list<T>::list;
    BasicList() = default;
    BasicList(const BasicList&) = default;
    BasicList(BasicList&&) noexcept = default;
    BasicList& operator=(const BasicList&) = default;
    BasicList& operator=(BasicList&&) noexcept = default;
    virtual ~BasicList() = default;
};

template<class T>
class BasicDeque : public std::deque<T> {
public:
    using std::deque<T>::deque;
    BasicDeque() = default;
    BasicDeque(const BasicDeque&) = default;
    BasicDeque(BasicDeque&&) noexcept = default;
    BasicDeque& operator=(const BasicDeque&) = default;
    BasicDeque& operator=(BasicDeque&&) noexcept = default;
    virtual ~BasicDeque() = default;
};

// Orders by the type's own less-than: pointers by address, numbers by value,
// String by code unit.
template<class T>
struct Less {
    bool operator()(const T& a, const T& b) const { return std::less<T>()(a, b); }
};

template<class A, class B>
using Pair = std::pair<A, B>;

template<class K, class V, class L = Less<K>>
class BasicMap : public std::map<K, V, L> {
public:
    using std::map<K, V, L>::map;
    BasicMap() = default;
    BasicMap(const BasicMap&) = default;
    BasicMap(BasicMap&&) noexcept = default;
    BasicMap& operator=(const BasicMap&) = default;
    BasicMap& operator=(BasicMap&&) noexcept = default;
    virtual ~BasicMap() = default;
};

template<class T, class L = Less<T>>
class BasicSet : public std::set<T, L> {
public:
    using std::set<T, L>::set;
    BasicSet() = default;
    BasicSet(const BasicSet&) = default;
    BasicSet(BasicSet&&) noexcept = default;
    BasicSet& operator=(const BasicSet&) = default;
    BasicSet& operator=(BasicSet&&) noexcept = default;
    virtual ~BasicSet() = default;
};

// A new entry goes after the entries with an equal key (the standard
// multimap's insertion rule).
template<class K, class V, class L = Less<K>>
class BasicMultimap : public std::multimap<K, V, L> {
public:
    using std::multimap<K, V, L>::multimap;
    BasicMultimap() = default;
    BasicMultimap(const BasicMultimap&) = default;
    BasicMultimap(BasicMultimap&&) noexcept = default;
    BasicMultimap& operator=(const BasicMultimap&) = default;
    BasicMultimap& operator=(BasicMultimap&&) noexcept = default;
    virtual ~BasicMultimap() = default;
};

template<class T, class L = Less<T>>
class BasicMultiset : public std::multiset<T, L> {
public:
    using std::multiset<T, L>::multiset;
    BasicMultiset() = default;
    BasicMultiset(const BasicMultiset&) = default;
    BasicMultiset(BasicMultiset&&) noexcept = default;
    BasicMultiset& operator=(const BasicMultiset&) = default;
    BasicMultiset& operator=(BasicMultiset&&) noexcept = default;
    virtual ~BasicMultiset() = default;
};

// Orders strings by code units after folding A-Z to a-z.
template<class S>
struct StringCaseInsensitiveLess {
    bool operator()(const S& a, const S& b) const { return a.CompareNoCase(b) < 0; }
};

} // namespace KOLVO
