// The floor editor's two windows for the player's own tiles: one lists them, each with a delete button, and one
// would make a new tile from a PNG picture. The editor offers them only where making tiles is supported.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "floor/tilemaps/runtime_tile_data.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
class Layout;
class Modal;
} // namespace ui

// One of the player's tiles in the list; its delete button is "workshop.mytiles.<index>.delete".
class TileEntryView : public BaseView<RuntimeTileRef> {
public:
    TileEntryView(SceneObject& object, int index);

    void UpdateDisplay(const RuntimeTileRef& tile) override;
    ui::Button& DeleteButtonRef() const { return *_deleteButton; }
    const ui::Image& PreviewImage() const { return *_tilePreviewImage; }

private:
    void OnInit() override;

    int _index;
    Handle<ui::Button> _deleteButton;
    Handle<ui::Image> _tilePreviewImage;
    Handle<ui::Label> _name;
};

class TileEntryPresenter : public Presenter<RuntimeTileRef, TileEntryView> {
public:
    TileEntryPresenter(std::shared_ptr<Model<RuntimeTileRef>> model, TileEntryView& view);

    Event<RuntimeTileRef> OnDeleted;
};

struct ManageTilesWindowData {
    std::vector<RuntimeTileRef> TileAssets;
};

// A window over the editor: a dim over everything, a frame that pops in, and the controls of the window's own.
class EditorWindowFrame {
public:
    void Build(SceneObject& parent, std::string name, Vec2 frameSize);
    void Show();
    // Without a sound or a motion when it was never shown.
    void Hide();
    ui::Image& Frame() const { return *_frame; }

private:
    Handle<ui::Modal> _layer;
    Handle<ui::Image> _frame;
    Tween _motion;
    bool _isShown = false;
};

// The list of the player's tiles, with their count against the limit.
class ManageTilesWindowView : public BaseView<ManageTilesWindowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const ManageTilesWindowData& data) override;

    std::vector<Handle<TileEntryView>>& TileEntryViews() { return _tileEntryViews; }
    ui::Button& CreateTileButtonRef() const { return *_createTileButton; }
    ui::Button& ExitButtonRef() const { return *_exitButton; }
    const ui::Label& AmountText() const { return *_amountText; }
    // The note that shows while the list is empty.
    bool ShowsEmptyNote() const;

private:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    EditorWindowFrame _window;
    Handle<ui::Layout> _tileEntryContainer;
    Handle<ui::Label> _amountText;
    Handle<ui::Button> _createTileButton;
    Handle<ui::Button> _exitButton;
    Handle<SceneObject> _emptyNote;
    std::vector<Handle<TileEntryView>> _tileEntryViews;
};

class ManageTilesWindowPresenter : public Presenter<ManageTilesWindowData, ManageTilesWindowView> {
public:
    ManageTilesWindowPresenter(std::shared_ptr<Model<ManageTilesWindowData>> model, ManageTilesWindowView& view);

    void Open();
    void Close();
    const std::vector<std::unique_ptr<TileEntryPresenter>>& TileEntries() const { return _tileEntryPresenters; }

    Event<> OnOpened;
    Event<> OnClosed;
    Event<> OnCreateTileClick;

private:
    void OnCreateTileClicked();
    void OnDataChanged(const ManageTilesWindowData& data);
    void OnEntryDeleted(RuntimeTileRef tile);

    std::vector<std::unique_ptr<TileEntryPresenter>> _tileEntryPresenters;
};

struct CreateTileWindowData {
    // The chosen picture, shown before it becomes a tile.
    Sprite TileTexture;
};

class CreateTileWindowView : public BaseView<CreateTileWindowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const CreateTileWindowData& data) override;

    ui::Button& CreateButtonRef() const { return *_createButton; }
    ui::Button& ExitButtonRef() const { return *_exitButton; }
    ui::Button& SelectButtonRef() const { return *_selectButton; }
    ui::Button& DownloadButtonRef() const { return *_downloadButton; }
    const ui::Image& PreviewImage() const { return *_tilePreviewImage; }
    // A blank tile with guides, for players who draw their own.
    const Sprite& TileTemplateRef() const { return _tileTemplateRef; }

private:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    EditorWindowFrame _window;
    Handle<ui::Button> _createButton;
    Handle<ui::Button> _exitButton;
    Handle<ui::Button> _selectButton;
    Handle<ui::Button> _downloadButton;
    Handle<ui::Image> _tilePreviewImage;
    Handle<SceneObject> _noPictureNote;
    Sprite _tileTemplateRef;
};

class CreateTileWindowPresenter : public Presenter<CreateTileWindowData, CreateTileWindowView> {
public:
    CreateTileWindowPresenter(std::shared_ptr<Model<CreateTileWindowData>> model, CreateTileWindowView& view);

    void Open();
    void Close();
    // Where a platform lets the player choose a file, the chosen picture shows here before it is made a tile.
    void ShowSelectedPng(Sprite texture);
    void ClearSelection();
    // Around a system file dialog, which this platform does not have.
    static void ShowSystemCursor();
    static void RestoreCursor();

    Event<> OnOpened;
    Event<> OnClosed;
    Event<const RuntimeTileRef&> OnTileRegistered;

private:
    void OnSelectClicked();
    void OnDownloadClicked();
    void OnCreateClicked();
    void OnExitClicked() { Close(); }
    void ClearTexture();

    std::optional<std::string> _selectedPngPath;
    Sprite _selectedTexture;
    Handle<CreateTileWindowView> _view;
};

} // namespace velmora
