#pragma once

#include <QList>
#include <QSet>

#include <optional>

// The row edits that turn one keyed list into another without resetting a view: rows whose key is gone are
// removed, rows with a new key inserted where they belong, and rows whose key stays but whose value differs
// changed in place. A list model applies them one by one with its begin/end row calls.
namespace RowEdits {

struct Edit
{
    enum class Kind
    {
        Remove, // remove `row` of the list as it is at that moment
        Insert, // insert next[from] at `row`
        Change, // replace `row` with next[from]
    };
    Kind kind;
    int row;
    int from;
};

// nullopt when the change cannot be told as removals, insertions and changes: a key appears twice in either
// list, or the rows both lists keep come in another order. The model then resets, which a view survives.
template <typename T, typename KeyFn>
std::optional<QList<Edit>> plan(const QList<T>& current, const QList<T>& next, KeyFn key)
{
    using Key = decltype(key(current.first()));
    QSet<Key> currentKeys;
    QSet<Key> nextKeys;
    for (const T& item : current) {
        if (currentKeys.contains(key(item))) {
            return std::nullopt;
        }
        currentKeys.insert(key(item));
    }
    for (const T& item : next) {
        if (nextKeys.contains(key(item))) {
            return std::nullopt;
        }
        nextKeys.insert(key(item));
    }

    QList<Edit> edits;
    QList<int> kept; // positions in `current` of the rows both lists hold, in order
    for (int row = int(current.size()) - 1; row >= 0; --row) {
        if (!nextKeys.contains(key(current[row]))) {
            edits.append({Edit::Kind::Remove, row, -1});
        }
    }
    for (int row = 0; row < current.size(); ++row) {
        if (nextKeys.contains(key(current[row]))) {
            kept.append(row);
        }
    }
    int k = 0;
    for (int i = 0; i < next.size(); ++i) {
        if (!currentKeys.contains(key(next[i]))) {
            edits.append({Edit::Kind::Insert, i, i});
            continue;
        }
        if (k >= kept.size() || key(current[kept[k]]) != key(next[i])) {
            return std::nullopt; // reordered
        }
        if (!(current[kept[k]] == next[i])) {
            edits.append({Edit::Kind::Change, i, i});
        }
        ++k;
    }
    return edits;
}

} // namespace RowEdits
