// Builds pages that show every widget and text feature, and saves a screenshot of each at three window sizes.
#include "app/game.hpp"
#include "engine/base/files.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/build.hpp"

#include <fmt/format.h>
#include <iostream>

using namespace velmora;

namespace {

namespace fs = std::filesystem;

// Three shapes of window, 16:9, 20:9 and 4:3, to show how the layout copes with a wide and a
// nearly square screen.
constexpr std::array<Vec2Int, 3> kSizes{{{1280, 720}, {2400, 1080}, {1024, 768}}};

ui::Box& BoxOf(const Component& part) {
    return ui::Box::Of(part.Object());
}

void Step(Game& game, int frames) {
    for (int frame = 0; frame < frames; ++frame)
        game.Step();
}

// Runs at least one frame after each event by default, so a press and its release are handled in
// separate frames. A larger count gives the interface time to react, for example to open a list.
void Send(Game& game, InputEvent event, int frames = 1) {
    Input::Current().Push(std::move(event));
    Step(game, frames);
}

// Mouse events are sent in screen coordinates, while boxes are laid out on the canvas, hence the
// conversion. The bounds are right only once a frame has laid the page out, which is why RunPage
// steps before the first call.
Vec2 ScreenPointOf(const Component& part) {
    return Ui::Current().CanvasToScreen(BoxOf(part).CanvasBounds().Center());
}

// Holds references into the scene, so it must not be used after the game that built it has gone.
struct Page {
    ui::Canvas& Canvas;
    // The title's column, centred in the window, where the sections go.
    ui::Layout& Body;
};

Page Backdrop(std::string_view heading) {
    ui::Canvas& canvas = ui::Canvas::Create("Gallery");
    ui::Theme const& theme = ui::Theme::Current();
    // The gradient is stretched over the canvas, so it fills the window at each of the sizes.
    BoxOf(ui::AddFill(canvas, theme.GetColor("plum"), theme.GetColor("midnight"))).Stretch();
    ui::Layout& body = ui::AddColumn(canvas, 12.f);
    body.SetCrossAlign(ui::Align::Center);
    ui::AddText(body, std::string(heading), "title");
    return {canvas, body};
}

// A framed panel with a heading, whose column holds the content.
ui::Layout& Section(ui::Parent parent, std::string heading, Vec2 size) {
    // The panel has a fixed size and the column is stretched over it with fitting turned off.
    // Otherwise the column would follow its content, and sections side by side would differ in
    // height.
    ui::Image& panel = ui::AddPanel(parent);
    BoxOf(panel).SetSize(size);
    ui::Layout& column = ui::AddColumn(panel, 22.f, ui::Insets::Symmetric(52.f, 44.f));
    BoxOf(column).Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);
    ui::Label& label = ui::AddText(column, std::move(heading), "heading");
    // A style is set as a whole, so the current one is copied and only its alignment changed; this
    // keeps the font settings of the heading style.
    label.SetStyle([&] {
        TextStyle style = label.Style();
        style.Align = TextAlign::Center;
        return style;
    }());
    return column;
}

// Gives the name a fixed width of 150 so that the controls of all rows begin at the same place.
// The height given as 0 is replaced by the fitted height of the text. The caller adds its control
// to the row returned.
ui::Layout& SettingRow(ui::Parent parent, std::string name) {
    ui::Layout& row = ui::AddRow(parent, 20.f);
    row.SetCrossAlign(ui::Align::Center);
    ui::Label& label = ui::AddText(row, std::move(name), "body");
    BoxOf(label).SetSize({150.f, 0.f}).FitContent(false, true);
    return row;
}

// Pointers to widgets inside the page, for RunPage to aim its mouse events at. They own nothing,
// and are null until BuildControls has set them.
struct ControlsPage {
    ui::Button* Info = nullptr;
    ui::TextField* Name = nullptr;
    ui::Dropdown* Language = nullptr;
    ui::Button* Play = nullptr;
};

// Builds three sections side by side: buttons and tabs, settings, then a list with images and
// fills. Nothing is hovered, focused or opened here; RunPage does that with events, as a player
// would.
ControlsPage BuildControls(ui::Layout& body) {
    ControlsPage page;
    ui::Layout& sections = ui::AddRow(body, 28.f);
    sections.SetCrossAlign(ui::Align::Start);

    ui::Layout& buttons = Section(sections, "Buttons", {520.f, 900.f});
    // Section stretches its children across the column; centring them instead lets the buttons
    // keep their own widths.
    buttons.SetCrossAlign(ui::Align::Center);
    buttons.SetSpacing(14.f);
    page.Play = &ui::AddButton(buttons, "gallery.play", "", "button.primary");
    page.Play->GetLabel().SetText("Play");
    ui::AddButton(buttons, "gallery.settings", "", "button.secondary").GetLabel().SetText("Settings");
    ui::AddButton(buttons, "gallery.reset", "", "button.danger").GetLabel().SetText("Reset floor");
    ui::Button& collect = ui::AddButton(buttons, "gallery.collect", "", "button.gold");
    // The sprite tag draws the icon inside the line of text, between the word and the number.
    collect.GetLabel().SetText("Collect <sprite name=Gold_Icon> 1,250");
    ui::Button& locked = ui::AddButton(buttons, "gallery.locked", "", "button.primary");
    locked.GetLabel().SetText("Locked");
    // Shows how a button looks when it can't be pressed, beside a working one of the same style.
    locked.SetInteractable(false);
    ui::TabBar& tabs = ui::AddTabBar(buttons, "gallery.tab", {"Hud.Window.Items", "Hud.Window.Upgrades"});
    // The second tab is kept because the tooltip below belongs to it; the controls page hovers
    // over it to bring that tooltip up.
    page.Info = &tabs.Tab(1);
    ui::AddTooltip(tabs.Tab(1), "Hud.LastMachine.Detail");

    ui::Layout& settings = Section(sections, "Settings", {680.f, 900.f});
    settings.SetSpacing(16.f);
    ui::AddToggle(SettingRow(settings, "Music"), "gallery.music", true);
    ui::AddToggle(SettingRow(settings, "Haptics"), "gallery.haptics", false);
    ui::Slider& volume = ui::AddSlider(SettingRow(settings, "Volume"), "gallery.volume", 0.f, 10.f, 7.f);
    BoxOf(volume).SetSize({440.f, 72.f});
    ui::Selector& window = ui::AddSelector(SettingRow(settings, "Window"), "gallery.window",
                                           {"Hud.Window.Items", "Hud.Window.Upgrades", "Hud.Window.Prestige"}, 1);
    BoxOf(window).SetSize({440.f, 100.f});
    // Starts on index 3, the fourth of six options. The dropdown page clicks it to show the open
    // list with one option chosen.
    page.Language = &ui::AddDropdown(SettingRow(settings, "Shop"), "gallery.shop",
                                     {"Hud.Window.Items", "Hud.Window.Upgrades", "Hud.Window.Prestige",
                                      "Hud.Window.Poop", "Hud.Shop", "Hud.LastMachine"},
                                     3);
    BoxOf(*page.Language).SetSize({440.f, 96.f});
    page.Name = &ui::AddTextField(SettingRow(settings, "Name"), "gallery.name", 16);
    page.Name->SetPlaceholder({"Hud.Shop", {}});
    BoxOf(*page.Name).SetSize({440.f, 96.f});
    // This field is never typed into, so its placeholder stays visible, whereas the name field
    // above receives text.
    ui::TextField& empty = ui::AddTextField(SettingRow(settings, "Code"), "gallery.code", 8);
    empty.SetPlaceholder({"Hud.NoCapacity", {}});
    BoxOf(empty).SetSize({440.f, 96.f});

    ui::Layout& lists = Section(sections, "Lists & images", {640.f, 900.f});
    ui::Image& well = ui::AddPanel(lists, "panel.inset");
    // The width of 0 is widened by the section, which stretches its children; only the height of
    // 420 counts. The rows need more than that, eight of 96 with seven gaps of 10 making 838, so
    // the view has something to scroll.
    BoxOf(well).SetSize({0.f, 420.f});
    ui::ScrollView& scroll = ui::AddScrollView(well);
    BoxOf(scroll).Stretch(ui::Insets::All(10.f));
    ui::AddColumn(scroll, 10.f, ui::Insets{10.f, 10.f, 34.f, 10.f});
    const std::array<std::pair<const char*, const char*>, 8> rows{{{"icons/Cherry_TextIcon", "Cherry"},
                                                                   {"icons/Bell_TextIcon", "Bell"},
                                                                   {"icons/Diamond_TextIcon", "Diamond"},
                                                                   {"icons/Clover_TextIcon", "Clover"},
                                                                   {"icons/Dice_TextIcon", "Dice"},
                                                                   {"icons/Dragon_TextIcon", "Dragon"},
                                                                   {"icons/Gold_Icon", "Gold chips"},
                                                                   {"icons/RAM_Icon", "RAM tokens"}}};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        ui::Image& row = ui::AddPanel(scroll, "dropdown.option");
        BoxOf(row).SetSize({0.f, 96.f});
        ui::Layout& line = ui::AddRow(row, 18.f, ui::Insets::Symmetric(18.f, 0.f));
        BoxOf(line).Stretch().FitContent(false, false);
        line.SetCrossAlign(ui::Align::Center);
        ui::AddImage(line, rows[index].first, {64.f, 64.f});
        ui::Label& name = ui::AddText(line, rows[index].second, "body");
        // Keeps the name on one line with 24 as its smallest size, so a long name can't make its
        // row taller than the others.
        TextStyle style = name.Style();
        style.Wrap = false;
        style.MinSize = 24.f;
        style.VerticalAlign = TextVerticalAlign::Middle;
        name.SetStyle(style);
        // The name takes the width left over in its row, which pushes the buy buttons to the right
        // edge and lines them up.
        BoxOf(name).SetGrow(1.f);
        ui::Button& buy = ui::AddButton(line, fmt::format("gallery.buy.{}", index), "", "button.gold");
        // Prices rise with the row: index 0 shows 100 and index 7 shows 800.
        buy.GetLabel().SetText(fmt::format("{}", 100 * (index + 1)));
        BoxOf(buy).SetSize({150.f, 76.f});
    }

    ui::Layout& meters = ui::AddRow(lists, 12.f);
    meters.SetMainAlign(ui::Align::Center);
    meters.SetCrossAlign(ui::Align::Center);
    // Each image shows one way of being partly filled, at a fraction of its own: 0.7 radial, 0.6
    // vertical and 0.55 horizontal. The tinted one among them stays full.
    ui::Image& radial = ui::AddImage(meters, "coins/gold_3", {96.f, 96.f});
    radial.Fill = ui::FillMethod::Radial;
    radial.FillAmount = 0.7f;
    ui::Image& vertical = ui::AddImage(meters, "icons/Poop_Icon", {90.f, 96.f});
    vertical.Fill = ui::FillMethod::Vertical;
    vertical.FillAmount = 0.6f;
    ui::Image& tinted = ui::AddImage(meters, "icons/RAM_Icon", {96.f, 96.f});
    tinted.Tint = ui::Theme::Current().GetColor("cyan");
    ui::Image& horizontal = ui::AddImage(meters, "icons/Gold_Icon", {96.f, 96.f});
    horizontal.Fill = ui::FillMethod::Horizontal;
    horizontal.FillAmount = 0.55f;
    // A progress bar: a nine-slice fill inside a nine-slice track.
    ui::Image& track = ui::AddPanel(lists, "slider.track");
    BoxOf(track).SetSize({0.f, 40.f});
    ui::Image& progress = ui::AddPanel(track, "slider.fill");
    // The anchors carry the progress: they run from the top left corner to 65% of the track's
    // width and its full height. With no size added, the fill spans just that, 260 on a track 400
    // wide, and follows the track when it is resized.
    BoxOf(progress).SetAnchors(ui::kTopLeft, {0.65f, 1.f}).SetSize({}).SetPivot(ui::kTopLeft);
    ui::Label& caption = ui::AddText(lists, "Radial, vertical and horizontal fills, a tint, a bar", "caption");
    BoxOf(caption).FitContent(false, true);
    return page;
}

// Needs the game as well as the layout, because the typing at the end only moves on while frames
// run.
void BuildText(ui::Layout& body, Game& game) {
    ui::Layout& sections = ui::AddRow(body, 28.f);
    sections.SetCrossAlign(ui::Align::Start);

    ui::Layout& scripts = Section(sections, "Scripts", {600.f, 900.f});
    scripts.SetSpacing(14.f);
    // Together these lines need Latin, Greek, Cyrillic, Chinese, Japanese, Korean and Thai glyphs.
    // Thai also stacks marks above its letters, which shows whether lines leave enough height.
    for (const char* line :
         {"Latin: Jackpot at the Velmora!", "Ελληνικά: Τζάκποτ στο καζίνο!", "Русский: Джекпот в казино!",
          "中文：头奖！ 日本語：大当たり！", "한국어: 잭팟이 터졌다!", "ไทย: แจ็คพอตแตกแล้ว!"})
        ui::AddText(scripts, line, "body");
    ui::AddText(scripts, "Outlined heading", "heading");
    ui::AddText(scripts, "1,234,567", "number");
    ui::AddText(scripts, "A quiet caption under it all", "caption");

    ui::Layout& tags = Section(sections, "Tags & alignment", {600.f, 900.f});
    ui::AddText(tags, "<color=pink>Neon pink</color> and <color=cyan>cyan</color> call out", "body");
    ui::AddText(tags, "<size=150%>Big</size> and <size=24>small</size>, <s>struck out</s>", "body");
    ui::AddText(tags, "Pays <sprite name=Gold_Icon> 1,250 and <sprite name=RAM_Icon> 3", "body");
    ui::Label& literal = ui::AddText(tags, "", "body");
    // Literal text shows its tags as typed characters instead of obeying them, in contrast to the
    // labels above. It suits text such as a player's name, which must not restyle the label.
    literal.SetLiteral("Literal: <color=pink>player's name</color>");
    // The enum's own name is the text, so each well says which alignment it shows.
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        ui::Image& well = ui::AddPanel(tags, "panel.inset");
        BoxOf(well).SetSize({0.f, 80.f});
        ui::Label& label = ui::AddText(well, std::string(EnumName(align)) + " aligned", "body");
        TextStyle style = label.Style();
        style.Align = align;
        style.VerticalAlign = TextVerticalAlign::Middle;
        label.SetStyle(style);
        // The label has to be as wide as its well. Fitted to its text, it would have no spare
        // room, and the three alignments would look the same.
        BoxOf(label).Stretch(ui::Insets::Symmetric(24.f, 0.f)).FitContent(false, false);
    }

    ui::Layout& flow = Section(sections, "Wrapping & typing", {600.f, 900.f});
    ui::Image& paragraphWell = ui::AddPanel(flow, "panel.inset");
    BoxOf(paragraphWell).SetSize({0.f, 330.f});
    ui::Label& paragraph = ui::AddLabel(paragraphWell, "Hud.LastMachine.Description", "body");
    // Stretched and not fitted, so the text has to wrap within the well's width, less 24 on each
    // side.
    BoxOf(paragraph).Stretch(ui::Insets::All(24.f)).FitContent(false, false);
    ui::Image& typingWell = ui::AddPanel(flow, "panel.inset");
    BoxOf(typingWell).SetSize({0.f, 250.f});
    ui::Label& typing = ui::AddLabel(typingWell, "Hud.LastMachine.ConfirmMessage", "body");
    BoxOf(typing).Stretch(ui::Insets::All(24.f)).FitContent(false, false);
    ui::AddText(flow, "Above: a typewriter, part way through", "caption");
    // The page is laid out first; the typing then starts and runs for 60 frames, to be caught part
    // way. Two more frames pass in RunPage before the screenshot.
    Step(game, 2);
    typing.TypeOut(40.f);
    Step(game, 60);
}

// Builds a dialog over the given canvas and starts showing it. The tween returned belongs to that
// opening; RunPage doesn't wait on it but lets frames pass instead.
Tween ModalOver(ui::Canvas& canvas) {
    ui::ModalParts modal = ui::AddModal(canvas, "Dialog", {980.f, 560.f});
    ui::Layout& column = ui::AddColumn(modal.Frame, 30.f, ui::Insets::Symmetric(70.f, 60.f));
    BoxOf(column).Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);
    column.SetMainAlign(ui::Align::Center);
    ui::Label& title = ui::AddLabel(column, "Hud.LastMachine.ConfirmTitle", "heading");
    title.SetStyle([&] {
        TextStyle style = title.Style();
        style.Align = TextAlign::Center;
        return style;
    }());
    ui::Label& message = ui::AddLabel(column, "Hud.LastMachine.ConfirmMessage", "body");
    // Fits the height alone: the width comes from the column, and the message grows downwards as
    // it wraps.
    BoxOf(message).FitContent(false, true);
    ui::Layout& buttons = ui::AddRow(column, 40.f);
    buttons.SetMainAlign(ui::Align::Center);
    ui::Button& stay = ui::AddButton(buttons, "dialog.stay", "", "button.secondary");
    stay.GetLabel().SetText("Stay");
    ui::Button& go = ui::AddButton(buttons, "dialog.go", "", "button.danger");
    go.GetLabel().SetText("Go down");
    // Equal sizes keep the pair even although their labels differ in length. With the gap of 40
    // they take 640 of the frame's 980.
    BoxOf(stay).SetSize({300.f, 112.f});
    BoxOf(go).SetSize({300.f, 112.f});
    return ui::ShowModal(modal);
}

// Page and size together make the name, as in controls-1280x720.png, so no two screenshots of a
// run overwrite each other. The draw calls are read from the renderer after the picture has been
// saved.
void Shoot(const fs::path& folder, std::string_view page, Vec2Int size) {
    const fs::path file = folder / fmt::format("{}-{}x{}.png", page, size.x, size.y);
    Picture::Current().SaveScreenshot(file);
    std::cout << file.string() << " (" << Window::Current().GetRenderer().DrawCalls() << " draw calls)\n";
}

// Starts a new game with its own data folder for each page and size, so no typed text, focus or
// open list carries over from the page before. The text page stands alone; the others start from
// the controls page and differ in the events sent to it.
void RunPage(const fs::path& folder, std::string_view page, Vec2Int size) {
    const fs::path data = fs::temp_directory_path() / ("velmora-gallery-" + NewGuid());
    Game game({.Core = {.DataFolder = data}, .ScreenSize = size, .Window = WindowKind::Offscreen, .Boot = false});
    if (page == "text") {
        BuildText(Backdrop("Text").Body, game);
    } else {
        const Page backdrop = Backdrop("Controls");
        ControlsPage controls = BuildControls(backdrop.Body);
        // Lays the page out, so that the bounds behind the mouse positions are known.
        Step(game, 2);
        // Type a name, then leave the field open so that its caret shows.
        Send(game, MouseMoveEvent{ScreenPointOf(*controls.Name)});
        // Press and release over the field make the click that focuses it; the text sent next goes
        // to the focused field.
        Send(game, MouseButtonEvent{MouseButton::Left, true});
        Send(game, MouseButtonEvent{MouseButton::Left, false});
        Send(game, TextEvent{"Lucky Lou"});
        if (page == "controls") {
            // Moves without clicking, so the name field keeps its focus and caret, and rests there
            // for 50 frames so that the tooltip has time to appear.
            Send(game, MouseMoveEvent{ScreenPointOf(*controls.Info)}, 50);
        } else if (page == "dropdown") {
            Send(game, MouseMoveEvent{ScreenPointOf(*controls.Language)});
            Send(game, MouseButtonEvent{MouseButton::Left, true});
            // The list opens on a full click; the 30 frames let it settle before the screenshot.
            Send(game, MouseButtonEvent{MouseButton::Left, false}, 30);
        } else if (page == "modal") {
            // Enter goes to the name field, and is released before the dialog exists, so it can't
            // press one of the dialog's buttons.
            Send(game, KeyEvent{Key::Enter, true});
            Send(game, KeyEvent{Key::Enter, false});
            ModalOver(backdrop.Canvas);
            Step(game, 10);
            // Moves the focus with the keys once the dialog has had ten frames to come up, so the
            // picture also shows how a button looks when reached without a mouse.
            for (const Key key : {Key::Down, Key::Right}) {
                Send(game, KeyEvent{key, true});
                Send(game, KeyEvent{key, false});
            }
            Step(game, 30);
        }
    }
    Step(game, 2);
    Shoot(folder, page, size);
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velmora-gallery FOLDER\n";
        return 1;
    }
    const fs::path folder = argv[1];
    try {
        // Made before the first page, so a folder that can't be created stops the run at once,
        // through the handler below.
        fs::create_directories(folder);
        // Twelve runs in all, four pages at each of three sizes, one after another.
        for (const Vec2Int size : kSizes)
            for (const std::string_view page : {"controls", "text", "dropdown", "modal"})
                RunPage(folder, page, size);
    } catch (const std::exception& error) {
        // An exception from one page ends the whole run with code 1; the pages already saved
        // remain.
        std::cerr << "velmora-gallery: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
