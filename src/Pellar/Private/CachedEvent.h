#pragma once

#include <Pellar/Private/HeldMemory.h>

#include <VXR/VXR.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace pel {

/// Bytes in held memory, which a gateway thread takes and another thread gives back.
struct GiveBack {
    void operator()(char* bytes) const noexcept { held::Give(bytes); }
};
using PictureBytes = std::unique_ptr<char[], GiveBack>;

/// A text in held memory.
using HeldText = std::basic_string<char, std::char_traits<char>, held::Allocator<char>>;

/// An event that owns its pictures and its extra text, all in held memory. A picture for which there is no memory is
/// left out.
class CachedEvent : public VXR::struVxrEventInfo {
public:
    /// All zero.
    CachedEvent() : struVxrEventInfo{} {}
    CachedEvent(const struVxrEventInfo& source, const char* extraText);

    std::string_view Picture() const { return {PicData, PicDataLen}; }
    std::string_view IdCardPicture() const { return {IDCardPicData, IDCardPicDataLen}; }

    /// Copies the bytes. An empty picture is a null pointer with length 0.
    void SetPictures(std::string_view picture, std::string_view idCardPicture);

    /// The memory that a record made from this event takes at most, and that this record takes.
    static std::size_t SizeOf(const struVxrEventInfo& source, const char* extraText);
    std::size_t Size() const { return sizeof(CachedEvent) + PicDataLen + IDCardPicDataLen + extra.size(); }

    HeldText extra;

private:
    static PictureBytes CopyPicture(std::string_view bytes, char*& data, std::uint32_t& length);

    // Held apart from the record's own pointers, which a host's callback could overwrite.
    PictureBytes pictureBytes;
    PictureBytes idCardPictureBytes;
};

/// Events in their order of arrival, which own them. Each lies in held memory, taken by the gateway thread that queues
/// it and given back by the thread that saves or hands it over, with its pictures and extra text beside it. Held events
/// leave in the order in which they came, and so held memory is given back in the order in which it was taken, which
/// lets a chunk of it go back as soon as the events in it have left: nothing else of the cache's shares their chunks,
/// and a batch that joins the held ones is linked to them, not moved.
class EventBatch {
    struct Node;

public:
    template <class Event>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CachedEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = Event*;
        using reference = Event&;

        explicit Iterator(Node* node) : node(node) {}
        Event& operator*() const { return node->event; }
        Event* operator->() const { return &node->event; }
        Iterator& operator++()
        {
            node = node->next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return node == other.node; }
        bool operator!=(const Iterator& other) const { return node != other.node; }

    private:
        Node* node;
    };

    EventBatch() = default;
    EventBatch(EventBatch&& other) noexcept { swap(other); }
    EventBatch& operator=(EventBatch&& other) noexcept
    {
        EventBatch(std::move(other)).swap(*this);
        return *this;
    }
    EventBatch(const EventBatch&) = delete;
    EventBatch& operator=(const EventBatch&) = delete;
    ~EventBatch() { clear(); }

    /// Appends a copy of the event. Throws `std::bad_alloc` if there is no memory for its record.
    void push_back(const VXR::struVxrEventInfo& source, const char* extraText);

    /// Appends all of `later`, which is left empty.
    void splice(EventBatch&& later) noexcept;

    /// Gives every record back, in its order.
    void clear() noexcept;

    void swap(EventBatch& other) noexcept
    {
        std::swap(first, other.first);
        std::swap(last, other.last);
        std::swap(count, other.count);
    }

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }

    Iterator<CachedEvent> begin() { return Iterator<CachedEvent>(first); }
    Iterator<CachedEvent> end() { return Iterator<CachedEvent>(nullptr); }
    Iterator<const CachedEvent> begin() const { return Iterator<const CachedEvent>(first); }
    Iterator<const CachedEvent> end() const { return Iterator<const CachedEvent>(nullptr); }

private:
    struct Node {
        Node(const VXR::struVxrEventInfo& source, const char* extraText) : event(source, extraText) {}

        CachedEvent event;
        Node* next = nullptr;
    };

    Node* first = nullptr;
    Node* last = nullptr;
    std::size_t count = 0;
};

} // namespace pel
