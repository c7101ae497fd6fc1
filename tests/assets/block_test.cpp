/*
 * Checks which objects a block destroys, in what order, and where a throw may land. Each Probe
 * appends its letter to a shared string when it is destroyed, so the tests compare whole sequences
 * of destruction. The fixture clears that string and keeps a session open, without which nothing
 * would be thrown.
 */
#include "tests/assets/asset_test.h"
#include "tests/support/shell.h"

namespace {

/// The names of the probes that were destroyed, in order.
std::string destroyed;

struct Probe : BaseAsset {
    explicit Probe(char letter = '.') : name(letter) {}
    ~Probe() override { destroyed += name; }
    char name;
};

void RaiseTooLarge() { EXPECT_EQ(GLOBALMEMALLOC(70000), 0); }

class Block : public AssetTest {
protected:
    Block() { destroyed.clear(); }
    const Skein session_;
};

TEST_F(Block, NestedOnesFreeWhatTheyOwnNewestFirst) {
    Probe* unowned = nullptr;
    {
        AssetBlock outer;
        new (&outer) Probe('a');
        {
            AssetBlock inner;
            new (&inner) Probe('b');
            new (&outer) Probe('c');
            new (&inner) char[100];
            ::new (&inner) Probe('d');
            // Made without a block, so it is missing from the sequences below until it is deleted
            // by hand.
            unowned = new Probe('u');
            delete new (&inner) Probe('e');
            EXPECT_EQ(RecordOf(&inner).owner, &outer);
        }
        // e was deleted at once; the end of inner then takes d and b. c is younger than b but
        // belongs to outer.
        EXPECT_EQ(destroyed, "edb");
        const Probe onStack('f');
        EXPECT_EQ(RecordOf(&onStack).owner, &outer);
    }
    // f leaves the stack first, then outer destroys c and a.
    EXPECT_EQ(destroyed, "edbfca");
    delete unowned;
}

TEST_F(Block, AThrowDestroysEveryObjectOnce) {
    struct FailsToConstruct : Probe {
        FailsToConstruct() : Probe('x') { RaiseTooLarge(); }
    };
    {
        AssetBlock outer;
        new (&outer) Probe('a');
        const int16_t outerCode = win::Catch(outer.QCATCHBUF(), [&] {
            auto* inner = new (&outer) AssetBlock;
            const int16_t innerCode = win::Catch(inner->QCATCHBUF(), [&] {
                new (inner) Probe('b');
                const Probe onStack('s');
                new (inner) Probe('c');
                new (inner) FailsToConstruct;
            });
            EXPECT_EQ(innerCode, 315);
            delete inner;
            ::new (&outer) FailsToConstruct;
        });
        EXPECT_EQ(outerCode, 315);
    }
    // The half-built x goes first, then s from the stack, then c and b from the inner block. The
    // second x and a follow from the outer one.
    EXPECT_EQ(destroyed, "xscbxa");
}

TEST_F(Block, LeavesMembersToTheirObjectWhereverItsBaseLies) {
    struct Interface {
        virtual ~Interface() = default;
    };
    // Interface comes first, so the Probe part does not lie at the address that was allocated.
    struct Whole : Interface, Probe {
        Whole() : Probe('w') {}
        Probe member{'m'};
    };
    Whole* unowned = nullptr;
    {
        AssetBlock block;
        new (&block) Whole;
        unowned = new Whole;
    }
    // The member m registers while the block is current, yet is destroyed only by its object,
    // before the base w.
    EXPECT_EQ(destroyed, "mw");
    delete unowned;
    EXPECT_EQ(destroyed, "mwmw");
}

TEST_F(Block, DestroysWhatItDidNotAllocateWithoutFreeingIt) {
    alignas(Skein) char room[sizeof(Skein)];
    // These bytes hold no object, so calling a virtual destructor through them would go astray.
    char notAnObject[8];
    // Shown, so that a bad free would leave a box and fail the test.
    ASSETMANAGERSHOWMESSAGES(1);
    {
        AssetBlock block;
        ::new (room) Skein;
        new (&block) Probe[2];
        ASSETMANAGERCONSTRUCT(reinterpret_cast<BaseAsset*>(notAnObject), kUnknownClass);
        ASSETMANAGERNEW(nullptr, 1, kBaseAssetClass, &block);
        Probe('s').ISONSTACK(1);
    }
    EXPECT_EQ(destroyed, "s..");
    // The session built in room is no longer current, so the block did destroy it.
    EXPECT_EQ(GETCURRENTSKEIN(), &session_);
}

TEST_F(Block, OneThatOutlivesItsPredecessorDoesNotBringItBack) {
    AssetBlock outer;
    auto* first = new AssetBlock;
    auto* second = new AssetBlock;
    delete first;
    delete second;
    const Probe probe;
    // The predecessor of second was first, which is already gone, so the current block has to be
    // outer.
    EXPECT_EQ(RecordOf(&probe).owner, &outer);
}

TEST_F(Block, NothingIsThrownWhereItCouldNotArrive) {
    struct RaisesWhenDestroyed : BaseAsset {
        ~RaisesWhenDestroyed() override { RaiseTooLarge(); }
    };
    AssetBlock block;
    RaiseTooLarge();
    const auto work = [&] {
        AssetBlock inner;
        RaiseTooLarge();
    };
    // The innermost block has no catch of its own here, so the code is not thrown past it.
    EXPECT_EQ(win::Catch(block.QCATCHBUF(), work), 0);

    auto* ending = new AssetBlock;
    new (ending) RaisesWhenDestroyed;
    // The catch buffer belongs to the block that is being deleted.
    EXPECT_EQ(win::Catch(ending->QCATCHBUF(), [&] { delete ending; }), 0);
}

TEST_F(Block, TheUserCanDeclineAThrow) {
    AssetBlock block;
    const auto work = [] { ASSETMANAGERTHROW(690); };
    ASSETMANAGERSETFILE("mine.cpp");
    ASSETMANAGERSETLINE(12);
    ASSETMANAGERSHOWMESSAGES(1);

    EXPECT_EQ(win::Catch(block.QCATCHBUF(), work), 690);
    reply_ = win::Reply::No;
    EXPECT_EQ(win::Catch(block.QCATCHBUF(), work), 0);

    const auto box = AllOf(Box("Throw", "Exception (code 02:b2)\r\n\r\nfrom\tfile mine.cpp\r\n\tline 12\r\n\r\nThrow?"),
                           testing::Field(&win::Message::buttons, win::Buttons::YesNo));
    // The file and line set once above appear in both boxes.
    EXPECT_THAT(TakeBoxes(), ElementsAre(box, box));
}

// EXAMPLE is a string literal from the build; the single quotes keep a path with spaces in one
// piece for the shell.
TEST(Example, Runs) { EXPECT_EQ(support::OutputOf("'" EXAMPLE "'"), "exception 315\npage freed\n"); }

}  // namespace
