<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>휴지통에 있는 항목을 영구적으로 지우겠습니까?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>이 동작은 실행 취소할 수 없습니다.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>휴지통 비우기</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>앱을 종료한 다음 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>‘로그인 시 열기’를 변경할 수 없음</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>로그인 항목 목록을 업데이트할 수 없습니다.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>이 컴퓨터에서는 ‘로그인 시 열기’를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>‘%1’을(를) 열 수 없음</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>%1에서 열기</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>%1에서 보기</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>%1에 1개 더 있음</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>%1에 %2개 더 있음</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>휴지통 내용을 보려면 %1 자동화를 허용하십시오</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>나머지를 보려면 %1에서 여십시오</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1을(를) 일시적으로 사용할 수 없음</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>이 %1 윈도우를 찾을 수 없음</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>이 %1 윈도우는 지원되지 않음</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>%1을(를) 제어할 권한이 필요함</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>손쉬운 사용 권한 필요</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>추가 셀이 나타남</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>한동안 윈도우를 읽을 수 없었으며 셀이 지연되었을 수 있음</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>전체 화면 전후로 작업 표시줄이 계속 나타났다 사라짐</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>최대화된 윈도우를 작업 표시줄에서 떨어뜨려 둘 수 없어 조정이 일시 정지됨</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>자동으로 수정됨</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>기록됨</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>폴더 추가…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>선반 비우기</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>윈도우 닫기</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>서버에 연결…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>이름 복사</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>경로 복사</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>보기 형식</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>휴지통 비우기…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>휴지통 비우기</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>강제 종료</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>폴더로 이동…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>가리기</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>앱 가리기</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>최소화</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>최소화됨</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>휴지통으로 이동</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>새로운 윈도우</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>사용 가능한 앱 없음</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>선반 열기</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>휴지통 열기</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>다음으로 열기</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>옵션</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>작업 표시줄 왼쪽에 고정</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>작업 표시줄에 고정</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>내용 미리보기</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>앱 종료</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>최근 폴더</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>가장 많이 사용한 파일</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>선반에서 제거</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>작업 표시줄에서 제거</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>복원</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>정렬 기준</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>내용 보기 형식</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>추가일</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>생성일</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>수정일</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>종류</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>폴더</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>스택</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>부채꼴</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>격자</translation>
    </message>
    <message>
        <source>List</source>
        <translation>목록</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>작업 표시줄에 유지</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>연결된 마우스 중 스크롤 방향 반전을 지원하는 마우스가 없습니다.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>이 단축키를 사용할 수 없음</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>단축키를 등록할 수 없음</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1은(는) 이미 다른 앱에서 사용 중입니다. 이전 단축키가 계속 활성 상태로 유지됩니다.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Ctrl, Alt 또는 Super 중 하나 이상을 사용하십시오.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt 단독 또는 Alt+Shift는 응용 프로그램 메뉴에서 사용합니다.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>이 조합은 데스크탑에서 사용합니다(Ctrl+Alt+D는 데스크탑 보기, Super+Alt는 데스크탑 자체 키용).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Backspace 및 Delete는 키로 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>이 키는 단축키로 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>나중에</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>전체 화면 전환을 예측해 작업 표시줄 깜박임 방지</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>윈도우가 전체 화면으로 전환될 때 작업 표시줄이 깜박이지 않도록 Corvelle은 전체 화면을 요청하는 즉시 작업 표시줄을 가립니다. 이를 위해 전체 세션의 키 입력을 관찰하며 전체 화면 키(F11 및 Super+Ctrl+F)와 데스크탑 전환 키(Super+왼쪽/오른쪽 화살표)만 인식합니다. 입력한 내용은 기록, 로그 저장 또는 전송되지 않습니다. 이 기능을 끄면 관찰이 완전히 중단됩니다.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>언어 변경 사항은 Corvelle을 다시 시작한 후에 적용됩니다.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Corvelle 다시 시작</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>업데이트 서비스 없음</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle은 시스템의 패키지 관리자를 통해 시스템의 나머지 부분과 함께 업데이트됩니다.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>지난 2주 동안 %1</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>%1개 더 있음 — ‘보고서 복사’에 모두 포함됩니다.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>진단 정보를 수집할 수 없습니다. 다시 수집해 보십시오.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>수집 중…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>%1에 수집됨</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1회</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>첨부 파일 제거</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>문제가 있거나 아이디어가 있나요? 여기에 적어 주십시오.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>유형</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>스크린샷 또는 녹화 추가…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>진단 정보 첨부</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>윈도우 제목 포함</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>다시 수집</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>이메일 또는 WeChat ID(선택 사항)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>메시지, 입력한 연락처, 앱 버전, 시스템 버전, 인터페이스 언어, 추가한 첨부 파일(최대 90일 보관) 및 첨부하기로 선택한 진단 정보(앱 목록 및 윈도우 상태)만 전송됩니다.</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>업데이트 확인…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>자동으로 업데이트 확인</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>자동으로 업데이트 다운로드 및 설치</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>화면 모드</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>활성 윈도우를 막대로 표시</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>기본값으로 재설정</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>작업 표시줄 보기/가리기 단축키</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>마우스 스크롤 방향 반전</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>설정 가이드 다시 보기</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>진단 보고서</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Corvelle이 현재 인식하는 윈도우, 권한 및 설정입니다. 홈 디렉토리는 ~로 표시됩니다.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>이벤트 로그</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>지난 2주 동안 Corvelle이 특이한 점을 발견하지 못했습니다.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Corvelle이 스스로 알아챌 수 있는 문제만 여기에 나열됩니다.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>추가 셀처럼 Corvelle이 스스로 알아채지 못하는 문제는 여기에 나타나지 않습니다. 그런 문제가 보이면 화면에 있는 동안 ‘보고서 복사’를 클릭하십시오.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>복사됨</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>보고서 복사</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>피드백과 함께 보낼 스크린샷 또는 화면 녹화를 선택하십시오.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>첨부</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>새로운 단축키를 누르십시오…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>진단 정보 수집 중…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>일반</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>고급</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>피드백</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>진단</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>버전 %1(%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>버전 %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>버전(%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>설치되지 않음</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>라이트</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>다크</translation>
    </message>
    <message>
        <source>System</source>
        <translation>시스템</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>버그 신고</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>기능 제안</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>기타</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>무엇이 잘못되었나요? 그때 무엇을 하고 있었나요? 도움이 될 만한 내용을 붙여 넣으세요.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle에 무엇을 추가하거나 개선하면 좋을까요? 어떻게 사용할지 알려 주세요.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>하고 싶은 말을 여기에 적어 주세요.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>보내기</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>보내는 중…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>피드백을 보냈습니다</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>감사합니다. 모든 메시지를 읽고 있습니다.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>지금은 보낼 수 없음</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>네트워크 연결을 확인하고 다시 시도하거나 다음 주소로 이메일을 보내세요:</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>너무 자주 보냄</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>짧은 시간에 너무 많은 메시지를 보냈습니다. 잠시 후 다시 시도하세요. 메시지와 첨부 파일은 그대로 남아 있습니다.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>오늘의 첨부 파일 한도에 도달함</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>오늘의 첨부 파일 허용량을 모두 사용했습니다. 첨부 파일을 제거하고 텍스트만 보내거나, 내일 다시 시도하거나, 다음 주소로 이메일을 보내세요:</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>서버가 받아들이지 않음</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>메시지나 첨부 파일이 받아들여지지 않았습니다. 메시지를 줄이거나 다른 파일을 사용하거나, 다음 주소로 이메일을 보내세요:</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>피드백을 사용할 수 없음</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>피드백 서비스를 일시적으로 사용할 수 없습니다. 나중에 다시 시도하거나 다음 주소로 이메일을 보내세요:</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>첨부 파일을 읽을 수 없음</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>이동되었거나 삭제되었을 수 있습니다. 제거한 뒤 다시 추가하세요.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>메시지가 비어 있음</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>먼저 내용을 입력하세요.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>메시지가 너무 김</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>2000자 미만으로 작성하세요.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>연락처가 너무 김</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>120자 미만으로 작성하세요.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>이미지가 너무 큼</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>각 이미지는 10MB 이하여야 합니다.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>동영상이 너무 큼</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>각 동영상은 30MB 이하여야 합니다.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>첨부 파일이 너무 많음</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>파일은 최대 3개까지 첨부할 수 있습니다. 먼저 하나를 제거하세요.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>지원하지 않는 파일 유형</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>스크린샷(PNG, JPEG, GIF, HEIC)이나 화면 녹화(MOV, MP4)를 첨부하세요.</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>첨부 파일이 너무 큼</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>모든 첨부 파일을 합쳐 40MB 이하여야 합니다.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>해당 파일을 읽을 수 없음</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>파일을 읽을 수 없습니다. 다시 선택해 보세요.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>모든 응용 프로그램에서 마우스 휠 스크롤 방향을 뒤집습니다. 터치패드에는 영향이 없습니다. Corvelle은 스크롤 휠 이벤트의 방향 값만 뒤집으며, 아무것도 기록하거나 전송하지 않습니다. 다른 도구나 데스크톱 자체 설정도 휠을 뒤집으면 서로 상쇄되므로 하나만 사용하세요.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>손쉬운 사용 권한 필요</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>로그인 시 열기</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>로그인 시 열기(승인 대기 중)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>로그인 시 열기(사용할 수 없음)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>로그인 항목 설정 열기…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle(%1 키로 보기/가리기)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Corvelle 표시 지연</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>작업 표시줄 크기</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>단일/다중 디스플레이 모드</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>선반 보기</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>휴지통 보기</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>포인터를 올리면 앱 이름 보기</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>최대화된 윈도우를 작업 표시줄 위에 유지</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Corvelle 종료</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>항상 보기</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>표시 안 함</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>항상</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>안 함</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>포인터 따라가기</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>미러링된 막대</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>다중 디스플레이 모드</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>디스플레이마다 별도 막대</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>단일 디스플레이 모드</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>화면 아래쪽 가장자리에 포인터를 올려 전환</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>작게</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>크게</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze(⌥⌘D로 보기/가리기)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze가 다시 시작됩니다</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>작업 표시줄</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — 데스크탑 %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>휴지통</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>휴지통 읽는 중…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>휴지통이 비어 있음</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>휴지통 비우기…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>선반</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>파일을 여기로 끌어 놓아 보관하세요</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>일부 항목에 접근할 수 없습니다. 해당 폴더를 읽을 권한이 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>이 폴더를 읽을 수 없음</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>서랍</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>앱을 여기로 끌어 놓으세요</translation>
    </message>
</context>
</TS>
