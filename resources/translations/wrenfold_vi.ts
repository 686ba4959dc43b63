<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Bạn có chắc muốn xóa vĩnh viễn các mục trong thùng rác không?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Bạn không thể hoàn tác thao tác này.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Dọn sạch thùng rác</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Hãy thoát ứng dụng rồi thử lại.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>Không thể thay đổi Mở khi đăng nhập</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Không thể cập nhật danh sách mục đăng nhập.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>Mở khi đăng nhập không khả dụng trên máy tính này.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>Không thể mở “%1”</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>Mở trong %1</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>Hiện trong %1</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>Thêm 1 trong %1</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>Thêm %2 trong %1</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Cho phép tự động hóa %1 để xem nội dung thùng rác</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Mở trong %1 để xem phần còn lại</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 tạm thời không khả dụng</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Không tìm thấy cửa sổ %1 này</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Cửa sổ %1 này không được hỗ trợ</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>Cần quyền điều khiển %1</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Cần quyền trợ năng</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Xuất hiện một ô thừa</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Không thể đọc cửa sổ của nó một lúc; các ô có thể đã bị trễ</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>Thanh tác vụ liên tục hiện rồi ẩn quanh chế độ toàn màn hình</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Không thể giữ cửa sổ phóng to tránh thanh tác vụ nên việc điều chỉnh đã tạm dừng</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Đã tự động sửa</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Đã ghi lại</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Thêm thư mục…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Dọn kệ</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Đóng cửa sổ</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Kết nối máy chủ…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Sao chép</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Sao chép tên</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Sao chép đường dẫn</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Hiển thị dạng</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Dọn sạch thùng rác…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Dọn sạch thùng rác</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Buộc thoát</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Đi tới thư mục…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ẩn</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Ẩn ứng dụng</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Thu nhỏ</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Đã thu nhỏ</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Chuyển vào thùng rác</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Cửa sổ mới</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Không có ứng dụng</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Mở</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Mở kệ</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Mở thùng rác</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Mở bằng</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Tùy chọn</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Ghim vào bên trái thanh tác vụ</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Ghim vào thanh tác vụ</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Xem trước nội dung</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Thoát ứng dụng</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Thư mục gần đây</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>Tệp dùng nhiều nhất</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Xóa khỏi kệ</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Xóa khỏi thanh tác vụ</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Khôi phục</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Hiện</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sắp xếp theo</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Xem nội dung dạng</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Ngày thêm</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Ngày tạo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Ngày sửa</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Loại</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Tên</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Thư mục</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Chồng</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Hình quạt</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Lưới</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Danh sách</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Tự động</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Giữ trên thanh tác vụ</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Không có chuột nào đang kết nối hỗ trợ đảo chiều cuộn.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Không thể dùng phím tắt này</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Không thể đăng ký phím tắt</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 đã được ứng dụng khác dùng. Phím tắt trước đó vẫn hoạt động.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Hãy dùng ít nhất một trong Ctrl, Alt hoặc Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt hoặc Alt+Shift riêng lẻ thuộc về menu của ứng dụng.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Tổ hợp này thuộc về màn hình nền (Ctrl+Alt+D hiện màn hình nền; Super+Alt dành cho phím riêng của màn hình nền).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Backspace và Delete không thể làm phím.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Không thể dùng phím này làm phím tắt.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Để sau</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Dự đoán chuyển toàn màn hình để thanh tác vụ không nhấp nháy</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Để thanh tác vụ không nhấp nháy khi một cửa sổ chuyển sang toàn màn hình, Corvelle ẩn nó ngay khi bạn yêu cầu toàn màn hình. Vì vậy ứng dụng theo dõi các lần nhấn phím trong cả phiên và chỉ nhận biết phím toàn màn hình (F11 và Super+Ctrl+F) cùng các phím chuyển màn hình nền (Super+mũi tên trái/phải). Những gì bạn gõ không bao giờ được ghi lại, lưu nhật ký hay gửi đi. Tắt tùy chọn này sẽ dừng hoàn toàn việc theo dõi.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Ngôn ngữ</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>Thay đổi ngôn ngữ có hiệu lực sau khi Corvelle khởi động lại.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Khởi động lại Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Không có dịch vụ cập nhật</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle được cập nhật cùng phần còn lại của hệ thống, qua trình quản lý gói.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 trong hai tuần qua</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>Thêm %1 — Sao chép báo cáo bao gồm tất cả.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Không thể thu thập chẩn đoán. Hãy thử thu thập lại.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Đang thu thập…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Thu thập lúc %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 lần</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Xóa tệp đính kèm</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Gặp sự cố hoặc có ý tưởng? Hãy viết cho chúng tôi tại đây.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Loại</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Thêm ảnh chụp hoặc bản ghi màn hình…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Đính kèm chẩn đoán</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Bao gồm tiêu đề cửa sổ</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Thu thập lại</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>Email hoặc ID WeChat (không bắt buộc)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Chỉ tin nhắn của bạn, thông tin liên hệ bạn nhập, phiên bản ứng dụng, phiên bản hệ thống, ngôn ngữ giao diện, tệp đính kèm bạn thêm (lưu tối đa 90 ngày) và chẩn đoán bạn chọn đính kèm (danh sách ứng dụng và trạng thái cửa sổ) được gửi đi.</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Kiểm tra bản cập nhật…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Tự động kiểm tra bản cập nhật</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Tự động tải về và cài đặt bản cập nhật</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Giao diện</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Đánh dấu cửa sổ đang dùng bằng một thanh</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Đặt lại mặc định</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Phím tắt hiện/ẩn thanh tác vụ</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Đảo chiều cuộn chuột</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Hiện lại hướng dẫn thiết lập</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Báo cáo chẩn đoán</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Các cửa sổ, quyền và cài đặt Corvelle đang thấy. Thư mục chính của bạn hiển thị là ~.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Nhật ký sự kiện</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>Corvelle không nhận thấy điều gì bất thường trong hai tuần qua.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Chỉ những sự cố Corvelle tự nhận thấy mới được liệt kê ở đây.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Những sự cố Corvelle không tự nhận thấy, như một ô thừa, sẽ không xuất hiện ở đây. Nếu bạn thấy, hãy bấm Sao chép báo cáo khi nó vẫn còn trên màn hình.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Đã sao chép</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Sao chép báo cáo</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Chọn ảnh chụp hoặc bản ghi màn hình để gửi kèm phản hồi.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Đính kèm</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Nhấn phím tắt mới…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Đang thu thập chẩn đoán…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Chung</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Nâng cao</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Phản hồi</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Chẩn đoán</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Giới thiệu</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Phiên bản %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Phiên bản %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Phiên bản (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Chưa cài đặt</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Sáng</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Tối</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Hệ thống</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Báo lỗi</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Đề xuất tính năng</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Khác</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>Đã xảy ra sự cố gì? Khi đó bạn đang làm gì? Hãy dán mọi chi tiết có thể giúp ích.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle nên thêm hoặc cải thiện gì? Hãy cho chúng tôi biết bạn sẽ dùng nó thế nào.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Bất cứ điều gì bạn muốn nói — hãy viết ở đây.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gửi</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Đang gửi…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Đã gửi phản hồi</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Cảm ơn bạn — chúng tôi đọc mọi tin nhắn.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Hiện không thể gửi</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Hãy kiểm tra kết nối mạng và thử lại, hoặc gửi email tới</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Gửi quá thường xuyên</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Bạn đã gửi quá nhiều tin nhắn trong thời gian ngắn. Hãy thử lại sau ít phút — tin nhắn và tệp đính kèm vẫn còn đây.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Đã đạt giới hạn tệp đính kèm hôm nay</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>Hạn mức tệp đính kèm hôm nay đã hết. Hãy gỡ tệp đính kèm để chỉ gửi văn bản, thử lại vào ngày mai, hoặc gửi email tới</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>Máy chủ không chấp nhận</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>Tin nhắn hoặc tệp đính kèm của bạn không được chấp nhận. Hãy thử rút ngắn tin nhắn hoặc dùng tệp khác, hoặc gửi email tới</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Không thể gửi phản hồi</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>Dịch vụ phản hồi tạm thời không khả dụng. Hãy thử lại sau, hoặc gửi email tới</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Không thể đọc một tệp đính kèm</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Tệp có thể đã bị di chuyển hoặc xóa. Hãy gỡ ra rồi thêm lại.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>Tin nhắn trống</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Hãy viết gì đó trước.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>Tin nhắn quá dài</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>Hãy viết dưới 2000 ký tự.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>Thông tin liên hệ quá dài</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>Hãy viết dưới 120 ký tự.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>Hình ảnh quá lớn</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Mỗi hình ảnh phải có dung lượng từ 10 MB trở xuống.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>Video quá lớn</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Mỗi video phải có dung lượng từ 30 MB trở xuống.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Quá nhiều tệp đính kèm</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Bạn có thể đính kèm tối đa 3 tệp. Hãy gỡ một tệp trước.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Loại tệp không được hỗ trợ</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Hãy đính kèm ảnh chụp màn hình (PNG, JPEG, GIF, HEIC) hoặc bản ghi màn hình (MOV, MP4).</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Tệp đính kèm quá lớn</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Tổng dung lượng các tệp đính kèm phải từ 40 MB trở xuống.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Không thể đọc tệp đó</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Không thể đọc tệp. Hãy thử chọn lại.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Đảo chiều cuộn bánh xe chuột cho mọi ứng dụng. Bàn di chuột không bị ảnh hưởng. Corvelle chỉ đảo giá trị hướng của sự kiện bánh xe cuộn; không có gì được ghi lại hay gửi đi. Nếu một công cụ khác hoặc cài đặt của chính màn hình nền cũng đảo bánh xe, hai thiết lập sẽ triệt tiêu nhau — chỉ giữ một.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Cần quyền trợ năng</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Mở khi đăng nhập</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Mở khi đăng nhập (đang chờ phê duyệt)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Mở khi đăng nhập (không khả dụng)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Mở cài đặt mục đăng nhập…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 để hiện/ẩn)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Độ trễ hiện Corvelle</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Kích thước thanh tác vụ</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Chế độ một/nhiều màn hình</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Hiện kệ</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Hiện thùng rác</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Hiện tên ứng dụng khi di chuột</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Giữ cửa sổ phóng to phía trên thanh tác vụ</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Cài đặt…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Thoát Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Luôn hiển thị</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Không bao giờ hiện</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Luôn luôn</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Không bao giờ</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Theo con trỏ</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Thanh nhân bản</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Chế độ nhiều màn hình</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Mỗi màn hình một thanh</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Chế độ một màn hình</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Di chuột tới cạnh dưới màn hình để chuyển</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Áp dụng</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Nhỏ</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Lớn</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D để hiện/ẩn)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze sẽ khởi động lại</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Thanh tác vụ</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Màn hình nền %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Thùng rác</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Đang đọc thùng rác…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>Thùng rác trống</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Dọn sạch thùng rác…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Kệ</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Kéo tệp vào đây để tạm giữ</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Không thể truy cập một số mục. Hãy kiểm tra bạn có quyền đọc thư mục của chúng.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Không thể đọc thư mục này</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Ngăn kéo</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Kéo ứng dụng vào đây</translation>
    </message>
</context>
</TS>
