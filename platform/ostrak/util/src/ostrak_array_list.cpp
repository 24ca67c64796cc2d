// A growable list of borrowed pointers.
#include <ostrak/ostrak_array_list.h>

#include "ostrak_record.h"

#include <algorithm>
#include <vector>

// Keeps pointers in order in a vector and hands them back by index; the objects behind them are
// neither copied nor freed. The record remembers the allocator it came from, so freeing it needs
// no environment. Calls that take an index pass through one range check, which records the error
// in the environment, and appending is insertion at the end.
struct ostrak_array_list {
    explicit ostrak_array_list(const ostrak_allocator_t* allocator) : allocator(allocator) {}

    const ostrak_allocator_t* allocator;
    std::vector<void*> items;
};

namespace {

constexpr int defaultCapacity = 8;

// The limit is exclusive and chosen by the caller: with 3 items, reading passes 3 and accepts 0 to
// 2, while inserting passes 4 and so also accepts 3, the end.
bool inRange(const ostrak_env_t* env, const ostrak_array_list_t* list, int index, size_t limit) {
    if (list == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "array list is null");
        return false;
    }
    if (index < 0 || static_cast<size_t>(index) >= limit) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                             "array list index %d out of range (size %zu)", index,
                             list->items.size());
        return false;
    }
    return true;
}

} // namespace

extern "C" {

ostrak_array_list_t* ostrak_array_list_create(const ostrak_env_t* env, int capacity) {
    auto* list = ostrak::newRecord<ostrak_array_list_t>(ostrak_env_get_allocator(env),
                                                        ostrak_env_get_allocator(env));
    if (list == nullptr) {
        return ostrak::failWith<ostrak_array_list_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    try {
        // Capacity only reserves room and the size stays 0; zero or a negative value reserves 8.
        list->items.reserve(static_cast<size_t>(capacity > 0 ? capacity : defaultCapacity));
    } catch (...) {
        // Reserving can throw when the record already exists, so it is released before the failure
        // is reported.
        ostrak::deleteRecord(list->allocator, list);
        return ostrak::failWith<ostrak_array_list_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return list;
}

void ostrak_array_list_free(const ostrak_env_t*, ostrak_array_list_t* list) {
    if (list != nullptr) {
        ostrak::deleteRecord(list->allocator, list);
    }
}

ostrak_status_t ostrak_array_list_add(const ostrak_env_t* env, ostrak_array_list_t* list,
                                      void* data) {
    if (list == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "array list is null");
    }
    return ostrak_array_list_add_at(env, list, static_cast<int>(list->items.size()), data);
}

ostrak_status_t ostrak_array_list_add_at(const ostrak_env_t* env, ostrak_array_list_t* list,
                                         int index, void* data) {
    // The null test sits in the argument because it is evaluated before inRange can report a null
    // list.
    if (!inRange(env, list, index, list == nullptr ? 0 : list->items.size() + 1)) {
        return OSTRAK_FAILURE;
    }
    try {
        // Items from index on move up by one. Inserting a pointer can throw only while growing the
        // storage, and the list is then unchanged.
        list->items.insert(list->items.begin() + index, data);
    } catch (...) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
    }
    return OSTRAK_SUCCESS;
}

// A null result is either a stored null or a failed check; only the latter records an error.
void* ostrak_array_list_get(const ostrak_env_t* env, const ostrak_array_list_t* list, int index) {
    if (!inRange(env, list, index, list == nullptr ? 0 : list->items.size())) {
        return nullptr;
    }
    return list->items[static_cast<size_t>(index)];
}

// Returns the pointer it replaced, so that its owner can still release the object.
void* ostrak_array_list_set(const ostrak_env_t* env, ostrak_array_list_t* list, int index,
                            void* data) {
    if (!inRange(env, list, index, list == nullptr ? 0 : list->items.size())) {
        return nullptr;
    }
    void* previous = list->items[static_cast<size_t>(index)];
    list->items[static_cast<size_t>(index)] = data;
    return previous;
}

void* ostrak_array_list_remove(const ostrak_env_t* env, ostrak_array_list_t* list, int index) {
    if (!inRange(env, list, index, list == nullptr ? 0 : list->items.size())) {
        return nullptr;
    }
    void* removed = list->items[static_cast<size_t>(index)];
    // Later items move down by one, so a loop counting upwards must not advance after a removal.
    list->items.erase(list->items.begin() + index);
    return removed;
}

int ostrak_array_list_size(const ostrak_env_t*, const ostrak_array_list_t* list) {
    return list != nullptr ? static_cast<int>(list->items.size()) : 0;
}

// Compares addresses, not what they point to.
ostrak_bool_t ostrak_array_list_contains(const ostrak_env_t*, const ostrak_array_list_t* list,
                                         const void* data) {
    return list != nullptr &&
           std::find(list->items.begin(), list->items.end(), data) != list->items.end();
}

} // extern "C"
