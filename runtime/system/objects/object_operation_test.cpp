#include "runtime/system/objects/object_operation.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A model record of the kind the older modules pack: values, strings, a list of children, a raw buffer and
// a reference to any other object. Registered as vPoint.
struct Node {
    pString name;
    pString note; // tagged
    uint32_t number;
    float level;
    bool active;
    GUID id;
    unsigned char label[256];
    int32_t stamp[3];
    uint8_t stampTail[5];
    void* children;
    void* buffer;
    void* partner;
};

// A sized record: a count and that many words. Registered as vTagName.
struct Samples {
    uint32_t count;
    uint16_t values[1];
};

void DisposeAny(void** ref);

void NodeOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    auto seq = static_cast<pByteSeq>(argument);
    switch (operation) {
    case kOpInitialise:
        static_cast<Node*>(*ref)->number = 0xDEAD;
        return;
    case kOpPack:
    case kOpUnpack: {
        UnpackObjectRef(ref, false, operation, seq, status);
        auto* n = static_cast<Node*>(*ref);
        if (n == nullptr)
            return;
        PackUnpackString(&n->name, operation, seq, status);
        PackUnpackTaggedString(&n->note, operation, seq, status);
        PackUnpackDWord(&n->number, operation, seq, status);
        PackUnpackReal(&n->level, operation, seq, status);
        PackUnpackBool(&n->active, operation, seq, status);
        PackUnpackGUID(&n->id, operation, seq, status);
        PackUnpackShortString(n->label, operation, seq, status);
        PackUnpackStampTriple(n->stamp, operation, seq, status);
        ObjectOperationEx(&n->children, operation, status, seq);
        PackUnpackRawObject(&n->buffer, 8, operation, seq, status);
        ObjectOperationEx(&n->partner, operation, status, seq);
        return;
    }
    case kOpDispose: {
        auto* n = static_cast<Node*>(*ref);
        DeleteString(&n->name);
        DeleteString(&n->note);
        DisposeAny(&n->children);
        DisposeAny(&n->buffer);
        DisposeAny(&n->partner);
        FreeElem(ref);
        return;
    }
    default:
        return;
    }
}

void SamplesOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    auto seq = static_cast<pByteSeq>(argument);
    switch (operation) {
    case kOpInitialise:
        static_cast<Samples*>(*ref)->count = argument != nullptr ? *static_cast<uint32_t*>(argument) : 0;
        return;
    case kOpPack:
    case kOpUnpack: {
        const uint32_t count = operation == kOpPack ? static_cast<Samples*>(*ref)->count : 0;
        PackUnpackSizedObject(ref, false, 4, count, 2, operation, seq, status);
        auto* s = static_cast<Samples*>(*ref);
        if (s == nullptr || s == UnpackPlaceholder())
            return;
        for (uint32_t i = 0; i < s->count && *status == kPackOk; ++i)
            PackUnpackWord(&s->values[i], operation, seq, status);
        return;
    }
    case kOpDispose:
        FreeElem(ref);
        return;
    default:
        return;
    }
}

// Frees whatever an unpack left, complete or partial.
void DisposeAny(void** ref) {
    if (*ref == nullptr)
        return;
    if (IsListHead(*ref)) {
        while (void* member = First(*ref)) {
            TakeOut(member);
            DisposeAny(&member);
        }
        DisposeList(ref);
        return;
    }
    switch (ElemType(*ref)) {
    case vPoint:
    case vTagName: {
        uint32_t status = 0;
        ObjectOperation(ref, kOpDispose, &status, nullptr);
        *ref = nullptr;
        return;
    }
    case vSafeByteSequence:
        delete static_cast<CByteSequence*>(*ref);
        *ref = nullptr;
        return;
    default:
        FreeElem(ref);
        return;
    }
}

// The content of a finished sequence, read from its segments without moving the cursor.
Bytes SequenceContents(pByteSeq seq) {
    Bytes bytes;
    for (auto* segment = static_cast<const uint8_t*>(First(seq->head->segments)); segment != nullptr;) {
        auto* next = static_cast<const uint8_t*>(SuccElem(segment));
        const int length = next != nullptr ? kByteSeqSegmentSize : seq->head->endPos - 1;
        bytes.insert(bytes.end(), segment, segment + length);
        segment = next;
    }
    return bytes;
}

std::string TextOrNil(const CountedString* s) {
    return s != nullptr ? std::string(StringTextPtr(s), s->length) : "<nil>";
}

class ObjectOperationTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitByteSequences();
        InitObjectOperations();
        testing::internal::GetCapturedStdout();
        ElementSizeTable[vPoint] = sizeof(Node);
        SetObjectOperationHandler(vPoint, NodeOperation);
        SetObjectOperationHandler(vTagName, SamplesOperation);
    }
    void TearDown() override {
        for (void*& object : objects_)
            DisposeAny(&object);
        for (pByteSeq& seq : seqs_)
            ReleaseByteSeq(&seq);
    }

    void*& Keep(void* object) {
        objects_.push_back(object);
        return objects_.back();
    }
    pByteSeq NewSeq() {
        pByteSeq seq = nullptr;
        bool ok = false;
        NewByteSeq(&seq, &ok);
        seqs_.push_back(seq);
        return seq;
    }
    pByteSeq StreamOf(const Bytes& bytes) {
        pByteSeq seq = NewSeq();
        uint32_t status = 0;
        PutBytes(seq, bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
        EndByteSeqWrite(seq, false);
        return seq;
    }
    Bytes Pack(void* object) {
        pByteSeq seq = NewSeq();
        uint32_t status = 0;
        ObjectOperationEx(&object, kOpPack, &status, seq);
        EXPECT_EQ(status, kPackOk);
        EndByteSeqWrite(seq, false);
        return SequenceContents(seq);
    }
    // Unpacks a reference from the bytes; the result is freed by the fixture.
    void* Unpack(const Bytes& bytes, uint32_t* status) {
        void*& object = Keep(nullptr);
        *status = 0;
        ObjectOperationEx(&object, kOpUnpack, status, StreamOf(bytes));
        return object;
    }

    static Node* NewNode(const char* name, uint32_t number) {
        void* object = nullptr;
        uint32_t status = 0;
        CreateInitObject(&object, vPoint, nullptr, &status);
        auto* n = static_cast<Node*>(object);
        *n = Node{};
        n->name = __CreateString(0, name);
        n->number = number;
        return n;
    }

    // A root with every kind of field and three children in a list.
    Node* BuildGraph() {
        Node* root = NewNode("root", 1);
        pString note = __CreateString(0, "tagged note");
        root->note = DuplicateStringTagged(note, 4242);
        DeleteString(&note);
        root->level = 2.5f;
        root->active = true;
        root->id = GUID{0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
        std::memcpy(root->label, "\x05label", 6);
        root->stamp[0] = 145;
        root->stamp[1] = 1000;
        root->stamp[2] = 4600;
        __NewList(0, &root->children);
        for (uint32_t i = 0; i < 3; ++i) {
            const std::string name = "child" + std::to_string(i);
            Into(NewNode(name.c_str(), 10 + i), root->children);
        }
        // A string among the members: lists hold any packable element.
        Into(__CreateString(0, "loose string"), root->children);
        root->buffer = NewElem(0, 8, 0, vOctetString);
        std::memcpy(root->buffer, "RAWBYTES", 8);
        auto* samples = static_cast<Samples*>(NewElem(0, 4 + 3 * 2, 0, vTagName));
        samples->count = 3;
        samples->values[0] = 7;
        samples->values[1] = 300;
        samples->values[2] = 65535;
        static_cast<Node*>(First(root->children))->partner = samples;
        return root;
    }

    static void ExpectGraph(const Node* root) {
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(TextOrNil(root->name), "root");
        EXPECT_EQ(TextOrNil(root->note), "tagged note");
        EXPECT_EQ(GetStringTag(root->note), 4242);
        EXPECT_EQ(root->number, 1u);
        EXPECT_EQ(root->level, 2.5f);
        EXPECT_TRUE(root->active);
        EXPECT_EQ(root->id, (GUID{0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}}));
        EXPECT_EQ(std::memcmp(root->label, "\x05label", 6), 0);
        EXPECT_EQ(root->stamp[2], 4600);
        ASSERT_TRUE(IsListHead(root->children));
        ASSERT_EQ(Cardinality(root->children), 4u);
        uint32_t i = 0;
        for (ListIterator it(root->children), end; it != end; ++it, ++i) {
            if (i == 3) {
                EXPECT_EQ(TextOrNil(static_cast<pString>(*it)), "loose string");
                continue;
            }
            auto* child = static_cast<Node*>(*it);
            ASSERT_EQ(ElemType(child), vPoint);
            EXPECT_EQ(TextOrNil(child->name), "child" + std::to_string(i));
            EXPECT_EQ(child->number, 10 + i);
            EXPECT_EQ(child->note, nullptr);
        }
        ASSERT_EQ(ElemType(root->buffer), vOctetString);
        EXPECT_EQ(std::memcmp(root->buffer, "RAWBYTES", 8), 0);
        auto* samples = static_cast<Samples*>(static_cast<Node*>(First(root->children))->partner);
        ASSERT_EQ(ElemType(samples), vTagName);
        ASSERT_EQ(samples->count, 3u);
        EXPECT_EQ(samples->values[1], 300);
        EXPECT_EQ(samples->values[2], 65535);
    }

    // Every reference in the graph holds a real element or nothing.
    static void ExpectNoPlaceholder(const void* object, int depth = 0) {
        ASSERT_LT(depth, 50);
        if (object == nullptr)
            return;
        ASSERT_NE(object, UnpackPlaceholder());
        if (IsListHead(object)) {
            for (ListIterator it(object), end; it != end; ++it)
                ExpectNoPlaceholder(*it, depth + 1);
        } else if (ElemType(object) == vPoint) {
            const auto* n = static_cast<const Node*>(object);
            ExpectNoPlaceholder(n->children, depth + 1);
            ExpectNoPlaceholder(n->buffer, depth + 1);
            ExpectNoPlaceholder(n->partner, depth + 1);
            EXPECT_NE(static_cast<const void*>(n->name), UnpackPlaceholder());
        }
    }

private:
    std::deque<void*> objects_;
    std::vector<pByteSeq> seqs_;
};

TEST_F(ObjectOperationTest, EmptyReferenceIsOneZeroByte) {
    EXPECT_EQ(Pack(nullptr), Bytes{0});
    uint32_t status = 0;
    EXPECT_EQ(Unpack({0}, &status), nullptr);
    EXPECT_EQ(status, kPackOk);
}

TEST_F(ObjectOperationTest, ObjectGraphRoundTrip) {
    void*& original = Keep(BuildGraph());
    const Bytes bytes = Pack(original);
    ASSERT_EQ(bytes[0], PackCodeOfType(vPoint));
    uint32_t status = 0;
    void* copy = Unpack(bytes, &status);
    ASSERT_EQ(status, kPackOk);
    ASSERT_NE(copy, original);
    ExpectGraph(static_cast<Node*>(copy));
    ExpectNoPlaceholder(copy);
    // The copy packs to the same bytes.
    EXPECT_EQ(Pack(copy), bytes);
}

TEST_F(ObjectOperationTest, ListKeepsItsOrderAndEndsWithAnEmptyReference) {
    void* list = nullptr;
    __NewList(0, &list);
    Keep(list);
    for (const char* text : {"one", "two", "three"})
        Into(__CreateString(0, text), list);
    const Bytes bytes = Pack(list);
    EXPECT_EQ(bytes, (Bytes{5,   68, 0,  3, 'o', 'n', 'e', 0,   68,  0,   3, 't', 'w',
                            'o', 0,  68, 0, 5,   't', 'h', 'r', 'e', 'e', 0, 0}));
    uint32_t status = 0;
    void* back = Unpack(bytes, &status);
    ASSERT_EQ(status, kPackOk);
    std::vector<std::string> texts;
    for (ListIterator it(back), end; it != end; ++it)
        texts.push_back(TextOrNil(static_cast<pString>(*it)));
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
}

// Every prefix of a packed graph is a truncated stream: each fails with a status and leaves a graph that
// holds real elements or empty references only.
TEST_F(ObjectOperationTest, EveryTruncationFailsWithAStatus) {
    void*& original = Keep(BuildGraph());
    const Bytes bytes = Pack(original);
    for (size_t k = 0; k < bytes.size(); ++k) {
        uint32_t status = 0;
        void* partial = Unpack(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(k)), &status);
        EXPECT_NE(status, kPackOk) << "cut at " << k;
        ExpectNoPlaceholder(partial);
    }
}

// Every byte replaced by values that mislead the unpacker (no object, unknown codes, codes of refused
// types, list, string and byte-sequence codes, huge lengths): never a crash, never a placeholder left.
TEST_F(ObjectOperationTest, CorruptBytesNeverCrash) {
    void*& original = Keep(BuildGraph());
    const Bytes bytes = Pack(original);
    const uint8_t values[] = {0, 1, 5, 6, 16, 26, 51, 68, 175, 0x7F, 0xFF};
    int failures = 0;
    for (size_t k = 0; k < bytes.size(); ++k) {
        for (uint8_t v : values) {
            if (bytes[k] == v)
                continue;
            Bytes corrupt = bytes;
            corrupt[k] = v;
            uint32_t status = 0;
            void* result = Unpack(corrupt, &status);
            ExpectNoPlaceholder(result);
            failures += status != kPackOk;
        }
    }
    EXPECT_GT(failures, 0);
}

TEST_F(ObjectOperationTest, CodesThatCannotBeUnpackedAreCorrupt) {
    const struct {
        Bytes bytes;
        uint32_t status;
    } cases[] = {
        {{6}, kPackCorrupt},                      // no element type has this code
        {{16, 1, 2, 3}, kPackCorrupt},            // vCode: refused by the dispatcher
        {{51}, kPackCorrupt},                     // vWatchDogObject: dispose only
        {{1, 0, 0}, kPackCorrupt},                // vProgramDefinition: no handler registered
        {{68, 0xFF, 0xFF, 'a', 0}, kPackCorrupt}, // string maximum above 65000
        {{68, 0, 1, 'a', 'b', 0}, kPackCorrupt},  // text longer than its maximum
        {{68, 0, 9, 'a', 'b'}, kPackTruncated},   // text without its end
        {{26, 0, 0, 0x10, 0}, kPackTruncated},    // raw size beyond the content
        {{5, 5, 0, 0}, kPackCorrupt},             // a list as a member of a list
        {{87, 200, 1, 2}, kPackTruncated},        // sized object counting more than the content
        {{87, 255, 255, 255, 255, 255, 255, 255}, kPackTruncated},
    };
    for (const auto& c : cases) {
        uint32_t status = 0;
        void* result = Unpack(c.bytes, &status);
        EXPECT_EQ(status, c.status) << int(c.bytes[0]);
        ExpectNoPlaceholder(result);
        if (c.bytes[0] != 5) {
            EXPECT_EQ(result, nullptr) << int(c.bytes[0]);
        }
    }
}

// A chain of nodes, each the partner of the one before: deep nesting ends as corrupt, not in a stack
// overflow.
TEST_F(ObjectOperationTest, NestingIsBounded) {
    const auto chain = [](int depth) {
        Bytes bytes;
        for (int i = 0; i < depth; ++i) {
            bytes.push_back(PackCodeOfType(vPoint));
            bytes.insert(bytes.end(), 2, 0);  // no name, no note
            bytes.insert(bytes.end(), 9, 0);  // number, level, active
            bytes.insert(bytes.end(), 16, 0); // id
            bytes.push_back(0);               // empty label
            bytes.insert(bytes.end(), 12, 0); // stamp
            bytes.insert(bytes.end(), 2, 0);  // no children, no buffer
        }
        bytes.push_back(0); // the last partner
        return bytes;
    };
    uint32_t status = 0;
    auto* node = static_cast<Node*>(Unpack(chain(100), &status));
    EXPECT_EQ(status, kPackOk);
    int depth = 0;
    for (; node != nullptr; node = static_cast<Node*>(node->partner))
        ++depth;
    EXPECT_EQ(depth, 100);
    Unpack(chain(2001), &status);
    EXPECT_EQ(status, kPackCorrupt);
}

TEST_F(ObjectOperationTest, SafeByteSequenceTravelsInsideThePackStream) {
    auto* inner = new CByteSequence;
    for (uint8_t b : {1, 2, 3})
        inner->WriteByte(b);
    inner->EndWrite();
    void*& object = Keep(inner);
    const Bytes bytes = Pack(object);
    EXPECT_EQ(bytes, (Bytes{175, 0, 0, 0, 3, 1, 2, 3}));
    uint32_t status = 0;
    auto* back = static_cast<CByteSequence*>(Unpack(bytes, &status));
    ASSERT_EQ(status, kPackOk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Size(), 3u);

    EXPECT_EQ(Unpack({175, 0, 0, 0, 4, 1, 2, 3}, &status), nullptr);
    EXPECT_EQ(status, kPackTruncated);
}

// Unpacked from a stream, a byte sequence is finished: it reads, and it packs again to the same bytes
// (it used to stay open for writing, so that reading failed and packing it ended the program).
TEST_F(ObjectOperationTest, AnUnpackedByteSequenceReadsAndPacksAgain) {
    const Bytes bytes{0xaf, 0, 0, 0, 3, 1, 2, 3};
    uint32_t status = 0;
    auto* back = static_cast<CByteSequence*>(Unpack(bytes, &status));
    ASSERT_EQ(status, kPackOk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Mode(), BYTESEQ_READING);
    EXPECT_EQ(Pack(back), bytes);
    back->SetPosition(0);
    uint8_t read[3] = {};
    uint32_t copied = 0;
    back->ReadBytes(read, 3, &copied);
    EXPECT_EQ(Bytes(read, read + copied), (Bytes{1, 2, 3}));
}

// Mutated pack streams: every one ends with a status, leaves real elements or empty references only,
// and what unpacks soundly packs again (to bytes that unpack and pack to themselves: a flag may read
// back as another true value).
TEST_F(ObjectOperationTest, FuzzedPackStreamsUnpackToSoundGraphs) {
    auto* sequence = new CByteSequence;
    sequence->WriteBytes("\x01\x02\x03", 3);
    sequence->EndWrite();
    void* list = nullptr;
    __NewList(0, &list);
    Into(__CreateString(0, "one"), list);
    Into(Keep(sequence), list);
    Keep(list);
    auto asText = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    platform::os::testing::MutationFuzzer fuzzer({asText(Pack(Keep(BuildGraph()))), asText(Pack(list)),
                                                  asText({0xaf, 0, 0, 0, 3, 1, 2, 3}),
                                                  asText({68, 0, 3, 'a', 0})});
    size_t runs = fuzzer.MaxSize(4096).Run([&](std::string_view input) {
        const Bytes bytes(input.begin(), input.end());
        uint32_t status = 0;
        void* result = Unpack(bytes, &status);
        ExpectNoPlaceholder(result);
        if (status != kPackOk)
            return;
        const Bytes again = Pack(result);
        EXPECT_LE(again.size(), bytes.size());
        void* copy = Unpack(again, &status);
        ASSERT_EQ(status, kPackOk);
        EXPECT_EQ(Pack(copy), again);
    });
    EXPECT_GT(runs, 4u);
}

TEST_F(ObjectOperationTest, TaggedStringWithoutRoomForItsTagIsCopied) {
    pByteSeq seq = StreamOf({68, 0, 2, 'a', 'b', 0, 0x34, 0x12});
    pString s = nullptr;
    uint32_t status = 0;
    PackUnpackTaggedString(&s, kOpUnpack, seq, &status);
    ASSERT_EQ(status, kPackOk);
    EXPECT_EQ(TextOrNil(s), "ab");
    EXPECT_EQ(GetStringTag(s), 0x1234);
    EXPECT_GE(StringMaxLength(s), 4);
    PackUnpackString(&s, kOpDispose, seq, &status);
    EXPECT_EQ(s, nullptr);
}

TEST_F(ObjectOperationTest, CodeCallsExtensionNotToBePackedIsAnEmptyReference) {
    static int packed = 0;
    SetObjectOperationHandler(vArrayOfCodeCallsExtension, [](void**, int32_t operation, uint32_t*, void*) {
        packed += operation == kOpPack;
    });
    void*& extension = Keep(NewElem(0, 4, 0, vArrayOfCodeCallsExtension));
    SetCodeCallsExtensionPackFilter([](const void*) { return false; });
    EXPECT_EQ(Pack(extension), Bytes{0});
    EXPECT_EQ(packed, 0);
    SetCodeCallsExtensionPackFilter([](const void*) { return true; });
    EXPECT_EQ(Pack(extension), Bytes{77});
    EXPECT_EQ(packed, 1);
    SetCodeCallsExtensionPackFilter(nullptr);
}

TEST_F(ObjectOperationTest, DispatchRegistrationCreationAndDisposal) {
    struct Call {
        uint32_t type;
        int32_t operation;
        void* argument;
    };
    static std::vector<Call> calls;
    static int ticks = 0;
    static int points = 0;
    calls.clear();
    SetObjectOperationHandlers(vBeginCompositeTypes, vEndCompositeTypes,
                               [](void** ref, int32_t op, uint32_t*, void* arg) {
                                   calls.push_back({ElemType(*ref), op, arg});
                               });
    SetObjectOperationBlinkTick([] { ++ticks; });
    SetObjectOperationSchedulingPoint([] { ++points; });

    int argument = 0;
    void* composite = nullptr;
    uint32_t status = 0;
    CreateInitObject(&composite, vBarGraph, &argument, &status);
    ASSERT_EQ(ElemType(composite), vBarGraph);
    ObjectOperation(&composite, kOpDraw, &status, nullptr);
    void* nothing = nullptr;
    ObjectOperation(&nothing, kOpDraw, &status, nullptr); // no object: no handler, no tick
    void* permanent = nullptr;
    CreatePermanentInitObject(&permanent, vHistoryGraph, nullptr, &status);
    DisposeObject(composite);

    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].operation, kOpInitialise);
    EXPECT_EQ(calls[0].argument, &argument);
    EXPECT_EQ(calls[1].operation, kOpDraw);
    EXPECT_EQ(calls[2].type, vHistoryGraph);
    EXPECT_EQ(calls[3].operation, kOpDispose);
    EXPECT_NE(calls[3].argument, nullptr);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(points, 1);

    // A type without a handler: nothing happens.
    void* plain = NewElem(0, 4, 0, vFont);
    ObjectOperation(&plain, 4, &status, nullptr);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(status, kPackOk);
    FreeElem(&plain);
    FreeElem(&composite);
    FreeElem(&permanent);
    SetObjectOperationBlinkTick(nullptr);
    SetObjectOperationSchedulingPoint(nullptr);
}

TEST_F(ObjectOperationTest, WatchDogObjectTakesOnlyADispose) {
    void*& watchdog = Keep(NewElem(0, 4, 0, vWatchDogObject));
    uint32_t status = 0;
    ObjectOperation(&watchdog, kOpDispose, &status, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            ObjectOperation(&watchdog, kOpPack, &status, nullptr);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
    void*& code = Keep(NewElem(0, 4, 0, vCode));
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            ObjectOperation(&code, kOpDispose, &status, nullptr);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            SetObjectOperationHandler(vString, NodeOperation);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
}

} // namespace

// Whoever holds a class object of the typed heap gives it back through the delete operation, and its
// own destructor runs.
TEST_F(ObjectOperationTest, DeletingAHeapClassObjectRunsItsDestructor) {
    struct Counted final : HeapObj {
        explicit Counted(int* destroyed) : destroyed_(destroyed) {}
        ~Counted() override { ++*destroyed_; }
        int* destroyed_;
    };
    int destroyed = 0;
    void* object = new Counted(&destroyed);
    uint32_t status = 0;
    ObjectOperation(&object, 21, &status, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(object, nullptr);
}
