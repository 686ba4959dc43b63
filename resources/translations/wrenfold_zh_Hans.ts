<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>确定要永久抹掉废纸篓中的项目吗？</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>此操作无法撤销。</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>清倒废纸篓</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>请退出该应用，然后重试。</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>无法更改“登录时打开”</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>无法更新登录项列表。</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>此电脑无法使用“登录时打开”。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>无法打开“%1”</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>在“%1”中打开</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>在“%1”中显示</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>在“%1”中还有 1 项</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>在“%1”中还有 %2 项</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>允许自动控制“%1”以查看废纸篓中的内容</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>在“%1”中打开以查看其余内容</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>“%1”暂时不可用</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>找不到此“%1”窗口</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>不支持此“%1”窗口</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>需要控制“%1”的权限</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>需要辅助功能权限</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>出现了多余的单元格</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>暂时无法读取其窗口；其单元格可能有延迟</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>任务栏在全屏前后反复显示和隐藏</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>无法让最大化的窗口避开任务栏，因此已暂停调整</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>已自动修复</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>已记录</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>添加文件夹…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>清空暂存架</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>连接服务器…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>拷贝名称</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>拷贝路径</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>显示为</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>清倒废纸篓…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>清倒废纸篓</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>强制退出</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>前往文件夹…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>隐藏应用</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>已最小化</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>移到废纸篓</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>新建窗口</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>没有可用的应用</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>打开暂存架</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>打开废纸篓</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>打开方式</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>固定到任务栏左侧</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>固定到任务栏</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>预览内容</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>退出应用</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>最近使用的文件夹</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>最常用的文件</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>从暂存架中移除</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>从任务栏中移除</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>排序方式</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>内容显示为</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>添加日期</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>种类</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>叠放</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>扇形</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>网格</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>保留在任务栏</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>没有已连接的鼠标支持反转滚动方向。</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>无法使用此快捷键</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>无法注册快捷键</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 已被其他应用占用。之前的快捷键仍然有效。</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>请至少使用 Ctrl、Alt 或 Super 中的一个。</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>单独的 Alt 或 Alt+Shift 归应用程序菜单使用。</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>此组合键归桌面使用（Ctrl+Alt+D 显示桌面；Super+Alt 留给桌面自己的快捷键）。</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc、退格键和 Delete 不能作为按键。</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>此按键不能用作快捷键。</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>预测全屏切换以防任务栏闪烁</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>为避免窗口进入全屏时任务栏闪烁，Corvelle 会在你请求全屏时立即将其隐藏。因此它会观察整个会话的按键，并且只识别全屏按键（F11 和 Super+Ctrl+F）以及切换桌面的按键（Super+左/右箭头）。你输入的内容绝不会被记录、写入日志或发送到任何地方。关闭此项即完全停止观察。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>语言更改将在 Corvelle 重新启动后生效。</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>重新启动 Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>没有更新服务</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle 会由系统的软件包管理器随系统其他部分一起更新。</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>过去两周 %1 次</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>还有 %1 项——“拷贝报告”会包含全部内容。</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>无法收集诊断信息。请重新收集。</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>正在收集…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>收集于 %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 次</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>移除附件</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>遇到问题或有想法？请在这里告诉我们。</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>添加截屏或录屏…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>附加诊断信息</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>包括窗口标题</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>重新收集</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>电子邮件或微信号（可选）</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>仅发送你的消息、你填写的联系方式、应用版本、系统版本、界面语言、你添加的附件（最多保留 90 天）以及你选择附加的诊断信息（应用列表和窗口状态）。</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>自动检查更新</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>自动下载并安装更新</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>用横条标记活跃窗口</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>显示/隐藏任务栏快捷键</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>反转鼠标滚动方向</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>再次显示设置指南</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>诊断报告</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Corvelle 当前看到的窗口、权限和设置。你的主目录显示为 ~。</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>事件日志</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>过去两周 Corvelle 没有发现任何异常。</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>这里只列出 Corvelle 能自行发现的问题。</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Corvelle 自己无法发现的问题（例如多出的单元格）不会出现在这里。如果你看到了，请趁它还在屏幕上时点按“拷贝报告”。</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已拷贝</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>拷贝报告</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>选择要随反馈一起发送的截屏或录屏。</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>附加</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>按下新的快捷键…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>正在收集诊断信息…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>版本 %1（%2）</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>版本（%1）</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>未安装</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>错误报告</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>功能建议</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>出了什么问题？发生时你在做什么？请粘贴任何可能有帮助的细节。</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle 应该增加或改进什么？告诉我们你会怎么用。</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>想说什么都可以——写在这里。</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>正在发送…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>反馈已发送</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>谢谢——我们会阅读每一条消息。</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>暂时无法发送</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>请检查网络连接后重试，或发送邮件至</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>发送过于频繁</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>你在短时间内发送的消息过多。请稍后重试——你的消息和附件仍保留在这里。</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>已达今日附件上限</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>今日的附件额度已用完。请移除附件仅发送文字、明天再试，或发送邮件至</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>服务器未接受</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>你的消息或附件未被接受。请尝试缩短消息或换一个文件，或发送邮件至</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>反馈暂不可用</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>反馈服务暂时不可用。请稍后重试，或发送邮件至</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>无法读取某个附件</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>它可能已被移动或删除。请移除后重新添加。</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>消息为空</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>请先写点内容。</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>消息过长</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>请控制在 2000 个字符以内。</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>联系方式过长</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>请控制在 120 个字符以内。</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>图片过大</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>每张图片不得超过 10 MB。</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>视频过大</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>每个视频不得超过 30 MB。</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>附件过多</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>最多可附加 3 个文件。请先移除一个。</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>不支持此文件类型</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>请附加截图（PNG、JPEG、GIF、HEIC）或录屏（MOV、MP4）。</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>附件过大</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>所有附件总计不得超过 40 MB。</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>无法读取该文件</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>无法读取该文件。请尝试重新选择。</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>反转所有应用程序中的鼠标滚轮滚动方向。触控板不受影响。Corvelle 仅反转滚轮事件的方向值，不会记录或发送任何内容。如果其他工具或桌面自身的设置也反转了滚轮，两者会相互抵消——请只保留一个。</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>需要辅助功能权限</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>登录时打开</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>登录时打开（等待批准）</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>登录时打开（不可用）</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>打开登录项设置…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle（%1 显示/隐藏）</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Corvelle 唤出延迟</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>任务栏大小</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>单/多显示器模式</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>显示暂存架</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>显示废纸篓</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>悬停时显示应用名称</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>让最大化的窗口保持在任务栏上方</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>退出 Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>始终可见</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>从不唤出</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>始终</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>从不</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>跟随指针</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>镜像任务栏</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>多显示器模式</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>每个显示器一个任务栏</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>单显示器模式</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>悬停在屏幕底边即可切换</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>大</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze（⌥⌘D 显示/隐藏）</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze 将重新启动</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>任务栏</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — 桌面 %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>废纸篓</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>正在读取废纸篓…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>废纸篓为空</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>清倒废纸篓…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>暂存架</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>将文件拖到这里暂存</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>某些项目无法访问。请检查你是否有权读取其所在文件夹。</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>无法读取此文件夹</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>抽屉</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>将应用拖到这里</translation>
    </message>
</context>
</TS>
