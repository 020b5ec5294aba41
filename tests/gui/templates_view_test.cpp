// Templates view: FIR status line, field table or the load-failure message, receipt preview.
#include <gtest/gtest.h>

#include "gui/views/templates_view.hpp"
#include "support/legacy_writers.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::sends;

constexpr const char* kLoadFailure =
    "Nu s-a putut încărca șablonul FIR/chitanta.xml. Verificați calea directorului FIR în config.ini.";

// The preview text: the only Text inside a Scroll.
std::string preview_of(const Element& view) {
    const auto scrolls = find_all<Scroll>(view);
    if (scrolls.size() != 1) return "<no preview>";
    const auto texts = all_texts(Element(*scrolls[0]));
    return texts.size() == 1 ? texts[0] : "<no preview>";
}

TEST(TemplatesView, MissingTemplateShowsStatusAndTheLoadFailure) {
    fixtures::FixtureArchive archive;
    ViewerApp app;
    app.config.fir_dir = archive.path("FIR");
    app.dataset.loaded_fir_dir = archive.path("FIR");
    app.mode = ViewMode::Templates;
    testing::observe_disk_now(app);  // as update() leaves the state in this mode
    const Element view = templates_view(app);

    EXPECT_NE(find_text(view, "ȘABLOANE DE TIPĂRIRE & FORMULARE MOȘTENITE (FIR)"), nullptr);
    EXPECT_NE(find_text(view, "Director FIR: " + archive.path("FIR").string() + " • Statut: ✗ lipsă șablon"), nullptr);
    const Table* table = find_table_with_column(view, "Câmp / Identificator");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->rows.empty());
    const Text* failure = find_text(view, kLoadFailure);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->size, 12);
    EXPECT_EQ(enclosing<Box>(view, failure)->padding, Padding::all(10));
    EXPECT_NE(preview_of(view).find("[-] Șablon implicit standard C.A.R."), std::string::npos);
    // The page's widest line is the least its pane takes (checked on screen by the window-fit test):
    // no sideways scrolling inside it.
    EXPECT_FALSE(find_all<Scroll>(view).front()->sideways);
}

TEST(TemplatesView, LoadedTemplateListsEveryField) {
    fixtures::FixtureArchive archive;
    archive.write_text("FIR/chitanta.xml", fixtures::sample_receipt_template());
    ViewerApp app;
    app.config.fir_dir = archive.path("FIR");
    app.dataset.loaded_fir_dir = archive.path("FIR");
    ReceiptTemplate tmpl;
    for (int i = 0; i < 40; ++i) {
        TemplateField f;
        f.denumire = "camp" + std::to_string(i);
        f.pozx = 10;
        f.pozy = 20;
        f.lungime = 300;
        f.latime = 15;
        f.font = "Arial";
        f.marimefont = 9;
        tmpl.fields.push_back(f);
    }
    app.dataset.receipt_template = tmpl;
    app.mode = ViewMode::Templates;
    testing::observe_disk_now(app);  // as update() leaves the state in this mode
    const Element view = templates_view(app);

    EXPECT_NE(find_text(view, "Director FIR: " + archive.path("FIR").string() + " • Statut: ✓ chitanta.xml încărcat"),
              nullptr);
    const Table* table = find_table_with_column(view, "Dim.");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows.size(), 40u);
    EXPECT_EQ(table->rows[39], (std::vector<std::string>{"camp39", "10", "20", "300", "15", "Arial", "9"}));
    EXPECT_EQ(find_text(view, kLoadFailure), nullptr);
    EXPECT_EQ(table->header_padding, 6);  // this header row has more room than the other tables'

    const std::string preview = preview_of(view);
    EXPECT_NE(preview.find("✓ Șablon activ: FIR/chitanta.xml"), std::string::npos) << preview;
    EXPECT_NE(preview.find("RADU MIHAI-OCTAVIAN"), std::string::npos) << preview;
}

TEST(TemplatesView, PreviewUsesTheLoadedDirectoryWhileTheStatusUsesTheConfiguredOne) {
    fixtures::FixtureArchive archive;
    archive.write_text("OLD/chitanta.xml", fixtures::sample_receipt_template());
    ViewerApp app;
    app.config.fir_dir = archive.path("NEW");  // saved, not yet loaded
    app.dataset.loaded_fir_dir = archive.path("OLD");
    app.mode = ViewMode::Templates;
    testing::observe_disk_now(app);  // as update() leaves the state in this mode
    const Element view = templates_view(app);
    EXPECT_NE(find_text(view, "Director FIR: " + archive.path("NEW").string() + " • Statut: ✗ lipsă șablon"), nullptr);
    EXPECT_NE(preview_of(view).find("✓ Șablon activ: FIR/chitanta.xml"), std::string::npos);
}

TEST(TemplatesView, ChangeFirPathOpensThePathPanel) {
    ViewerApp app;
    app.mode = ViewMode::Templates;
    testing::observe_disk_now(app);  // as update() leaves the state in this mode
    const Element view = templates_view(app);
    const Button* change = find_button_by_caption(view, "⚙ Modifică Cale FIR");
    EXPECT_TRUE(sends(change, msg::OpenPathPanel{}));
    EXPECT_EQ(change->look, Look::Secondary);
    EXPECT_EQ(change->padding, (Padding{4, 10}));
    EXPECT_NE(find_text(view, "Elemente Câmpuri Șablon (chitanta.xml):"), nullptr);
    EXPECT_NE(find_text(view, "Previzualizare Machetă Chitanță Imprimare:"), nullptr);
}

}  // namespace
}  // namespace veltora::gui
