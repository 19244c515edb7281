// The manager: registration, template lookup by identifier, and the two show operations.

#include "modal/ModalDatabase.h"
#include "platform/engine/Reflection.h"
#include "tests/modal/ModalFixture.h"

namespace modaltest {
namespace {

using Manager = ModalFixture;

const char* kNoLiveManager = "Error! No ModalManager is enabled to show a modal";

// The identifier goes in without quotes, so an empty one gives "identifier: . Ensure".
std::string FailedLookup(const std::string& identifier) {
    return "Error! Failed to get a modal prefab with the identifier: " + identifier +
           ". Ensure that the identifier matches the one in the database";
}

// The first entry with the identifier decides, even when its prefab is null or empty. "Hollow" and
// "Blank" each have a usable second entry, yet both must give null, so the search may not go on
// past an unusable match. Case and trailing spaces count, and the empty identifier is a key like
// the others.
TEST_F(Manager, DatabaseLookupTakesTheFirstExactMatch) {
    StartModals(DialogTemplate(1));
    content.Write("templates/a.json", DialogTemplate(1));
    content.Write("templates/b.json", DialogTemplate(1));
    content.Write("assets/lookup.json", R"({"type": "ModalDatabase", "m_ModalData": [
        {"identifier": "Default", "prefab": "templates/a.json"},
        {"identifier": "Default", "prefab": "templates/b.json"},
        {"identifier": "Hollow", "prefab": null},
        {"identifier": "Hollow", "prefab": "templates/b.json"},
        {"identifier": "Blank", "prefab": ""},
        {"identifier": "Blank", "prefab": "templates/b.json"},
        {"identifier": "", "prefab": "templates/b.json"},
        {"identifier": "", "prefab": "templates/a.json"}]})");
    content.Write("assets/empty.json", R"({"type": "ModalDatabase", "m_ModalData": []})");
    std::vector<tp::LoadProblem> problems;
    auto db = std::dynamic_pointer_cast<ModalDatabase>(engine.assets().LoadAsset("assets/lookup.json", problems));
    auto empty = std::dynamic_pointer_cast<ModalDatabase>(engine.assets().LoadAsset("assets/empty.json", problems));
    // Both loads append to the same list, so one check covers them. It has to be an ASSERT,
    // because the casts would give null pointers to the loop below after a failed load.
    ASSERT_TRUE(problems.empty()) << problems[0].Format();
    ASSERT_TRUE(db && empty);

    struct Case {
        const char* identifier;
        const char* expected;  // template path, or nullptr for none
    };
    for (const Case& c :
         {Case{"Default", "templates/a.json"}, Case{"default", nullptr}, Case{"Default ", nullptr},
          Case{"Hollow", nullptr}, Case{"Blank", nullptr}, Case{"", "templates/b.json"},
          Case{"missing", nullptr}}) {
        // The quotes make the trailing space and the empty identifier visible in a failure
        // message.
        SCOPED_TRACE(std::string("identifier '") + c.identifier + "'");
        tp::TemplateRef found = db->GetModalTemplate(c.identifier);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->path(), c.expected);
        }
        // A database without entries gives null for each identifier, including those the other
        // database resolves.
        EXPECT_EQ(empty->GetModalTemplate(c.identifier), nullptr);
    }
}

// An empty database path is no database, as null is; the show says so.
TEST_F(Manager, AnEmptyDatabasePathIsNoDatabase) {
    // This field replaces the fixture's default one, so assets/db.json is written but no manager
    // refers to it.
    StartModals(DialogTemplate(1), R"("m_ModalDatabase": "")");
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({"a"})));
    // Asserted, since back() on an empty list of lines would be undefined.
    ASSERT_EQ(ErrorCount(), 1);
    EXPECT_NE(log.lines.back().text.find("has no modal database"), std::string::npos)
        << log.lines.back().text;
}

// One load reports all three bad entries: a template file that does not exist, an unknown key and
// a number where an object belongs. Reading therefore goes on after the first problem, though the
// result is null.
TEST_F(Manager, ABadDatabaseEntryIsALoadErrorNamingThePlace) {
    StartModals(DialogTemplate(1));
    content.Write("assets/bad.json", R"({"type": "ModalDatabase", "m_ModalData": [
        {"identifier": "A", "prefab": "templates/nowhere.json"}, {"identifer": "B"}, 7]})");
    std::vector<tp::LoadProblem> problems;
    EXPECT_EQ(engine.assets().LoadAsset("assets/bad.json", problems), nullptr);
    // Stops the test here if a problem is missing, as the checks below index up to problems[2].
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].file.find("nowhere.json"), std::string::npos) << problems[0].Format();
    // The place is a path with zero-based indices, so the second entry is /m_ModalData/1. The
    // misspelt key appears in the input, the place and the message, and all three must agree.
    EXPECT_EQ(problems[1].where, "/m_ModalData/1/identifer");
    EXPECT_EQ(problems[1].message, "unknown key 'identifer' (a modal entry has identifier, prefab)");
    EXPECT_EQ(problems[2].where, "/m_ModalData/2");
    EXPECT_EQ(problems[2].message, "expected a modal entry {\"identifier\": ..., \"prefab\": ...}, found an integer");
}

TEST_F(Manager, TheLaterEnabledManagerServesAndDisablingAnyClearsTheRegistration) {
    content.Write("templates/other.json", DialogTemplate(1));
    content.Write("assets/other.json",
                  R"({"type": "ModalDatabase", "m_ModalData": [{"identifier": "Default", "prefab": "templates/other.json"}]})");
    // Empty manager fields keep the default database on "Modals", while "Second" follows it in the
    // scene with a database of its own.
    StartModals(DialogTemplate(1), "",
                R"({"name": "Second", "components": [{"type": "ModalManager", "m_ModalDatabase": "assets/other.json"}]})");
    auto dialog = ModalManager::Show("T", "B", MakeButtons({}));
    ASSERT_TRUE(dialog);
    // The parent tells which manager served the show, since both databases map "Default" to a
    // template of the same shape.
    EXPECT_EQ(dialog->gameObject()->parent(), Obj("Second"));

    // Disabling the manager that is not live still clears the registration.
    Get<ModalManager>("Modals")->SetEnabled(false);
    // "Second" is still enabled but does not take over again. A registration comes back when some
    // manager is enabled, not when another one is disabled.
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({})));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, kNoLiveManager));
    EXPECT_FALSE(ModalManager::Show("Default", std::make_shared<GenericModalContent>(), MakeButtons({})));
    // One error for each failed show, so the overload with an identifier reports the missing
    // manager just as the title and body overload does.
    EXPECT_EQ(ErrorCount(), 2);

    Get<ModalManager>("Modals")->SetEnabled(true);
    dialog = ModalManager::Show("T", "B", MakeButtons({}));
    ASSERT_TRUE(dialog);
    // Enabling "Modals" again makes it the latest, so it now serves ahead of "Second", which was
    // never disabled.
    EXPECT_EQ(dialog->gameObject()->parent(), Obj("Modals"));

    // Disabling and re-enabling the live one registers it again.
    Obj("Modals")->SetActive(false);
    // Deactivating the object has the same effect as disabling the manager on it.
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({})));
    Obj("Modals")->SetActive(true);
    EXPECT_TRUE(ModalManager::Show("T", "B", MakeButtons({})));
}

TEST_F(Manager, TheStartUpResetClearsTheRegistration) {
    StartModals(DialogTemplate(1));
    // Proves that a manager is registered first, so that the failure below can be put down to the
    // reset.
    ASSERT_TRUE(ModalManager::Show("T", "B", MakeButtons({})));
    // No manager is disabled here. The hooks alone clear the registration, and the manager still
    // enabled in the scene does not register itself again.
    engine.registry().RunStartupHooks();
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({})));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, kNoLiveManager));
}

TEST_F(Manager, TitleAndBodyShowUsesTheDefaultIdentifierAndNamesItWhenMissing) {
    // The database is named again because these fields replace the default. It lists only
    // "Default", so looking up "Elsewhere" has to fail, and the error shows which identifier the
    // title and body show used.
    StartModals(DialogTemplate(1), R"("m_ModalDatabase": "assets/db.json", "m_DefaultIdentifier": "Elsewhere")");
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({})));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, FailedLookup("Elsewhere")));
    EXPECT_EQ(Obj("Modals")->children().size(), 0u);
}

TEST_F(Manager, AFailedLookupCreatesNothingAndLeavesOpenDialogsAlone) {
    StartModals(DialogTemplate(2));
    auto open = ModalManager::Show("open", "", MakeButtons({"a"}));
    ASSERT_TRUE(open);
    // Forgets the creation of the open dialog, so an empty trace below means that the failed shows
    // created nothing, not even an object destroyed again at once.
    TakeTrace();
    // "default" differs from the database entry only in case, and the empty string is not in this
    // database.
    for (const char* identifier : {"default", ""}) {
        EXPECT_FALSE(ModalManager::Show(identifier, std::make_shared<GenericModalContent>(), MakeButtons({"x"})));
        EXPECT_TRUE(log.Contains(tp::LogLevel::Error, FailedLookup(identifier)));
    }
    // A frame runs before the check, so that work put off until then would also show in the trace.
    Frame();
    EXPECT_TRUE(TakeTrace().empty());
    EXPECT_EQ(Obj("Modals")->children().size(), 1u);
    EXPECT_EQ(TextAt(open, "Title"), "open");
    EXPECT_EQ(Caption(open, 0), "a");
}

TEST_F(Manager, TwoShowsCreateTwoDialogsSideBySideUnderTheManager) {
    StartModals(DialogTemplate(1));
    // This local hides the fixture's content folder of the same name for the rest of the test.
    auto content = std::make_shared<GenericModalContent>();
    content->SetTitle("by identifier");
    auto first = ModalManager::Show("Default", content, MakeButtons({}));
    auto second = ModalManager::Show("T2", "B2", MakeButtons({}));
    ASSERT_TRUE(first && second);
    const auto& children = Obj("Modals")->children();
    ASSERT_EQ(children.size(), 2u);
    // Children stand in the order of the shows, and the second show neither replaces nor closes
    // the first dialog.
    EXPECT_EQ(children[0].get(), first->gameObject());
    EXPECT_EQ(children[1].get(), second->gameObject());
    EXPECT_EQ(TextAt(first, "Title"), "by identifier");
    EXPECT_EQ(TextAt(second, "Title"), "T2");
    std::vector<std::string> created;
    // Keeps only lines that begin with "new ", as rfind from position 0 can match nowhere else.
    // Both dialogs have the same path, so it is the count of lines that shows there are two.
    for (const auto& line : TakeTrace())
        if (line.rfind("new ", 0) == 0) created.push_back(line);
    EXPECT_EQ(created, (std::vector<std::string>{"new Modals/Dialog", "new Modals/Dialog"}));
}

}  // namespace
}  // namespace modaltest
