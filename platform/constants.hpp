// Numbers of the operating system's window interface that the window layer and the
// elements share; both backends use the same values, so messages look alike everywhere.
#pragma once

#include <cstdint>

namespace vib::win {

// Window styles.
inline constexpr std::uint32_t WsOverlapped = 0x00000000u;
inline constexpr std::uint32_t WsPopup = 0x80000000u;
inline constexpr std::uint32_t WsChild = 0x40000000u;
inline constexpr std::uint32_t WsVisible = 0x10000000u;
inline constexpr std::uint32_t WsDisabled = 0x08000000u;
inline constexpr std::uint32_t WsClipSiblings = 0x04000000u;
inline constexpr std::uint32_t WsClipChildren = 0x02000000u;
inline constexpr std::uint32_t WsCaption = 0x00C00000u;
inline constexpr std::uint32_t WsBorder = 0x00800000u;
inline constexpr std::uint32_t WsDlgFrame = 0x00400000u;
inline constexpr std::uint32_t WsSysMenu = 0x00080000u;
inline constexpr std::uint32_t WsThickFrame = 0x00040000u;
inline constexpr std::uint32_t WsMinimizeBox = 0x00020000u;
inline constexpr std::uint32_t WsMaximizeBox = 0x00010000u;
inline constexpr std::uint32_t WsTabStop = 0x00010000u;
inline constexpr std::uint32_t WsOverlappedWindow =
    WsCaption | WsSysMenu | WsThickFrame | WsMinimizeBox | WsMaximizeBox;

// Extended styles.
inline constexpr std::uint32_t WsExDlgModalFrame = 0x00000001u;
inline constexpr std::uint32_t WsExTopmost = 0x00000008u;
inline constexpr std::uint32_t WsExTransparent = 0x00000020u;
inline constexpr std::uint32_t WsExToolWindow = 0x00000080u;
inline constexpr std::uint32_t WsExWindowEdge = 0x00000100u;
inline constexpr std::uint32_t WsExClientEdge = 0x00000200u;
inline constexpr std::uint32_t WsExControlParent = 0x00010000u;
inline constexpr std::uint32_t WsExStaticEdge = 0x00020000u;
inline constexpr std::uint32_t WsExAppWindow = 0x00040000u;
inline constexpr std::uint32_t WsExLayered = 0x00080000u;

// Edit, button and static control styles.
inline constexpr std::uint32_t EsLeft = 0x0000u;
inline constexpr std::uint32_t EsCenter = 0x0001u;
inline constexpr std::uint32_t EsRight = 0x0002u;
inline constexpr std::uint32_t EsPassword = 0x0020u;
inline constexpr std::uint32_t EsAutoVScroll = 0x0040u;
inline constexpr std::uint32_t EsAutoHScroll = 0x0080u;
inline constexpr std::uint32_t EsReadOnly = 0x0800u;
inline constexpr std::uint32_t BsPushButton = 0x0000u;
inline constexpr std::uint32_t BsDefPushButton = 0x0001u;
inline constexpr std::uint32_t BsPushLike = 0x1000u;
inline constexpr std::uint32_t BsMultiLine = 0x2000u;
inline constexpr std::uint32_t SsLeft = 0x0000u;
inline constexpr std::uint32_t SsCenter = 0x0001u;
inline constexpr std::uint32_t SsRight = 0x0002u;
inline constexpr std::uint32_t SsLeftNoWordWrap = 0x000Cu;
inline constexpr std::uint32_t SsTypeMask = 0x001Fu;
inline constexpr std::uint32_t SsNoPrefix = 0x0080u;
inline constexpr std::uint32_t SsNotify = 0x0100u;

// Window messages.
inline constexpr std::uint32_t WmCreate = 0x0001;
inline constexpr std::uint32_t WmDestroy = 0x0002;
inline constexpr std::uint32_t WmMove = 0x0003;
inline constexpr std::uint32_t WmSize = 0x0005;
inline constexpr std::uint32_t WmActivate = 0x0006;
inline constexpr std::uint32_t WmSetFocus = 0x0007;
inline constexpr std::uint32_t WmKillFocus = 0x0008;
inline constexpr std::uint32_t WmSetText = 0x000C;
inline constexpr std::uint32_t WmPaint = 0x000F;
inline constexpr std::uint32_t WmClose = 0x0010;
inline constexpr std::uint32_t WmQuit = 0x0012;
inline constexpr std::uint32_t WmEraseBkgnd = 0x0014;
inline constexpr std::uint32_t WmShowWindow = 0x0018;
inline constexpr std::uint32_t WmSetCursor = 0x0020;
inline constexpr std::uint32_t WmWindowPosChanging = 0x0046;
inline constexpr std::uint32_t WmWindowPosChanged = 0x0047;
inline constexpr std::uint32_t WmNcDestroy = 0x0082;
inline constexpr std::uint32_t WmKeyDown = 0x0100;
inline constexpr std::uint32_t WmKeyUp = 0x0101;
inline constexpr std::uint32_t WmChar = 0x0102;
inline constexpr std::uint32_t WmCommand = 0x0111;
inline constexpr std::uint32_t WmSysCommand = 0x0112;
inline constexpr std::uint32_t WmMouseMove = 0x0200;
inline constexpr std::uint32_t WmLButtonDown = 0x0201;
inline constexpr std::uint32_t WmLButtonUp = 0x0202;
inline constexpr std::uint32_t WmLButtonDblClk = 0x0203;
inline constexpr std::uint32_t WmRButtonDown = 0x0204;
inline constexpr std::uint32_t WmRButtonUp = 0x0205;
inline constexpr std::uint32_t WmRButtonDblClk = 0x0206;
inline constexpr std::uint32_t WmMButtonDown = 0x0207;
inline constexpr std::uint32_t WmMButtonUp = 0x0208;
inline constexpr std::uint32_t WmMButtonDblClk = 0x0209;
inline constexpr std::uint32_t WmMouseWheel = 0x020A;
inline constexpr std::uint32_t WmMouseLeave = 0x02A3;
inline constexpr std::uint32_t WmPaste = 0x0302;

// SetWindowPos flags.
inline constexpr std::uint32_t SwpNoSize = 0x0001;
inline constexpr std::uint32_t SwpNoMove = 0x0002;
inline constexpr std::uint32_t SwpNoZOrder = 0x0004;
inline constexpr std::uint32_t SwpNoActivate = 0x0010;
inline constexpr std::uint32_t SwpFrameChanged = 0x0020;
inline constexpr std::uint32_t SwpShowWindow = 0x0040;
inline constexpr std::uint32_t SwpHideWindow = 0x0080;
inline constexpr std::uint32_t SwpNoOwnerZOrder = 0x0200;

// System commands (WM_SYSCOMMAND): moving the window as if by its caption.
inline constexpr std::uintptr_t ScDragMove = 0xF012;

// Notification codes carried by WM_COMMAND.
inline constexpr std::uint16_t BnClicked = 0;
inline constexpr std::uint16_t StnClicked = 0;
inline constexpr std::uint16_t EnChange = 0x0300;

// Virtual key codes.
inline constexpr std::uint16_t VkBack = 0x08;
inline constexpr std::uint16_t VkTab = 0x09;
inline constexpr std::uint16_t VkReturn = 0x0D;
inline constexpr std::uint16_t VkShift = 0x10;
inline constexpr std::uint16_t VkEscape = 0x1B;
inline constexpr std::uint16_t VkSpace = 0x20;
inline constexpr std::uint16_t VkPrior = 0x21;
inline constexpr std::uint16_t VkNext = 0x22;
inline constexpr std::uint16_t VkEnd = 0x23;
inline constexpr std::uint16_t VkHome = 0x24;
inline constexpr std::uint16_t VkLeft = 0x25;
inline constexpr std::uint16_t VkUp = 0x26;
inline constexpr std::uint16_t VkRight = 0x27;
inline constexpr std::uint16_t VkDown = 0x28;
inline constexpr std::uint16_t VkDelete = 0x2E;

// Message box flags and answers.
inline constexpr std::uint32_t MbOk = 0x0;
inline constexpr std::uint32_t MbIconInformation = 0x40;
inline constexpr int IdOk = 1;

}  // namespace vib::win
