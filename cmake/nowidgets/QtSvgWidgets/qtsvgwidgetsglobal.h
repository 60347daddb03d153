// The cores see this folder before Qt's: every header of Qt's SvgWidgets module includes
// this one first, so a core that includes a widget header stops here.
#error "A core library includes a header of Qt's SvgWidgets module: widgets belong in the window libraries (ui/)"
