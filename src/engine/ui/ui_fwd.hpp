// The UI toolkit's classes by name alone, for a header that only holds handles to them or passes them on.
#pragma once

namespace velmora::ui {

class Box;
class Button;
class Canvas;
class ColorFill;
class Control;
class Dropdown;
class Element;
class Image;
class Label;
class Layout;
class Modal;
class PanZoomView;
class Parent;
class ScrollBar;
class ScrollView;
class Selector;
class Slider;
class TabBar;
class TextField;
class Theme;
class Toggle;
class Tooltip;
class Ui;

} // namespace velmora::ui
