<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Localized</name>
    <message>
        <source>Localized.kBooted</source>
        <extracomment>booted</extracomment>
        <translation>起動中</translation>
    </message>
    <message>
        <source>Localized.kCancel</source>
        <extracomment>Cancel</extracomment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Localized.kOpen</source>
        <extracomment>Open</extracomment>
        <translation>開く</translation>
    </message>
    <message>
        <source>Localized.kLabel_CreatedVersion</source>
        <extracomment>Created:</extracomment>
        <translation>作成:</translation>
    </message>
    <message>
        <source>Localized.klang</source>
        <extracomment>en</extracomment>
        <translation>ja</translation>
    </message>
    <message>
        <source>Localized.kMoreInfo</source>
        <extracomment>more info</extracomment>
        <translation>詳細情報</translation>
    </message>
    <message>
        <source>Localized.kTaviAiPreferences</source>
        <extracomment>Tavi Ai - Preferences</extracomment>
        <translation>Tavi Ai - 環境設定</translation>
    </message>
    <message>
        <source>Localized.kMenu_Preferences</source>
        <extracomment>Preferences...</extracomment>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>Localized.kLabe_Prefs1</source>
        <extracomment>Open with Illustrator.app when the major + minor version matches the created version</extracomment>
        <translation>作成バージョンとメジャー＋マイナーバージョンが一致する Illustrator.app で開く</translation>
    </message>
    <message>
        <source>Localized.kLabe_Prefs2</source>
        <extracomment>Open with Illustrator.app when the major version matches the created version</extracomment>
        <translation>作成バージョンとメジャーバージョンが一致する Illustrator.app で開く</translation>
    </message>
    <message>
        <source>Localized.kLabe_Prefs0</source>
        <extracomment>Conditions for opening an Illustrator file:</extracomment>
        <translation>Illustrator ファイルを開く条件:</translation>
    </message>
    <message>
        <source>Localized.kInfoCheck0</source>
        <extracomment>Allow opening with a higher version</extracomment>
        <translation>上位バージョンで開くことを許可</translation>
    </message>
    <message>
        <source>Localized.kInfoCheck1</source>
        <extracomment>Allow opening with a compatible version</extracomment>
        <translation>互換バージョンで開くことを許可</translation>
    </message>
    <message>
        <source>Localized.kInfoCheck2</source>
        <extracomment>Activate the Quit Button</extracomment>
        <translation>終了ボタンを有効にする</translation>
    </message>
    <message>
        <source>Localized.kLabe_Prefs3</source>
        <extracomment>Always display the notification window without opening the file</extracomment>
        <translation>ファイルを開かずに常に通知ウインドウを表示する</translation>
    </message>
    <message>
        <source>Localized.kLabel_SavedVersion</source>
        <extracomment>Compatible:</extracomment>
        <translation>互換:</translation>
    </message>
    <message>
        <source>Localized.kQuitTavi</source>
        <extracomment>Quit Tavi Ai</extracomment>
        <translation>Tavi Ai を終了</translation>
    </message>
    <message>
        <source>Localized.kNotBoot</source>
        <extracomment>Not Boot</extracomment>
        <translation>起動しない</translation>
    </message>
    <message>
        <source>Localized.kCapIgnoreWarning</source>
        <extracomment>Ignore warning</extracomment>
        <translation>警告を無視</translation>
    </message>
    <message>
        <source>Localized.kCapMoreInDesignAreBooted</source>
        <extracomment>State to boot multiple Illustrator to continue.</extracomment>
        <translation>このまま続けると複数の Illustrator が起動した状態になります。</translation>
    </message>
    <message>
        <source>Localized.kCapRecommendNotOpenNow</source>
        <extracomment>Illustrator to start should keep only one as much as possible.</extracomment>
        <translation>起動する Illustrator はできるだけ1つだけにしてください。</translation>
    </message>
    <message>
        <source>Localized.kWillBoot</source>
        <extracomment>will boot</extracomment>
        <translation>起動予定</translation>
    </message>
    <message>
        <source>Localized.kCancelBoot</source>
        <extracomment>Cancel Boot</extracomment>
        <translation>起動を取り消す</translation>
    </message>
    <message>
        <source>Localized.kLabel_TimeLimit</source>
        <extracomment>Read Time Limit: </extracomment>
        <translation>読み込みの制限時間: </translation>
    </message>
    <message>
        <source>Localized.kMassage_put_TaviAi</source>
        <extracomment>Please put Tavi Ai.app in the place where write permission is given.</extracomment>
        <translation>Tavi Ai.app を書き込み権限のある場所に置いてください。</translation>
    </message>
    <message>
        <source>Localized.kMassage_Unable_to_import_ai_icon</source>
        <extracomment>Unable to import .ai icon.</extracomment>
        <translation>.ai アイコンを取り込めませんでした。</translation>
    </message>
    <message>
        <source>Localized.Refer_to_the_more_info</source>
        <extracomment>Refer to the more info</extracomment>
        <translation>詳細情報を参照してください</translation>
    </message>
    <message>
        <source>Localized.kMenuPreferences</source>
        <extracomment>Preferences…</extracomment>
        <translation>環境設定…</translation>
    </message>
    <message>
        <source>Localized.kNotificationWindowTitle</source>
        <extracomment>Tavi Ai - Notification</extracomment>
        <translation>Tavi Ai - 通知</translation>
    </message>
    <message>
        <source>Localized.kMassage_SystemRequirementCatalina</source>
        <extracomment>The system requirement for Tavi Id is macOS Catalina 10.15 or later.</extracomment>
        <translation>Tavi Id の動作環境は macOS Catalina 10.15 以降です。</translation>
    </message>
    <message>
        <source>Localized.kMassage_Quit</source>
        <extracomment>Quit Tavi Id as this system does not meet the requirements.</extracomment>
        <translation>このシステムは動作環境を満たしていないため、Tavi Id を終了します。</translation>
    </message>
    <message>
        <source>Localized.kMassage_5seconds</source>
        <extracomment>5 seconds elapsed.</extracomment>
        <translation>5秒が経過しました。</translation>
    </message>
    <message>
        <source>Localized.kMassage_Manually_quit</source>
        <extracomment>Manually quit Illustrator.</extracomment>
        <translation>Illustrator を手動で終了してください。</translation>
    </message>
    <message>
        <source>Localized.kSeconds</source>
        <extracomment>seconds</extracomment>
        <translation>秒</translation>
    </message>
    <message>
        <source>Localized.kLabel_NotDetectCompatibleVerEPS</source>
        <extracomment>Do not detect the compatible version of EPS (v9 and later)</extracomment>
        <translation>EPS（v9 以降）の互換バージョンを検出しない</translation>
    </message>
    <message>
        <source>Localized.Turn_off_EPS_compatible_version_detection</source>
        <extracomment>Turn off EPS compatible version detection</extracomment>
        <translation>EPS の互換バージョン検出はオフです</translation>
    </message>
    <message>
        <source>Localized.kChangeLog_RunningAsRoot</source>
        <extracomment>The change log cannot be shown while Tavi Ai runs as root: its web viewer does not run as root with its sandbox on. Start Tavi Ai as an ordinary user, or open this address in a web browser:</extracomment>
        <translation>Tavi Ai を root として実行しているため、変更履歴を表示できません（Web ビューアはサンドボックスを有効にしたまま root では動作しません）。通常のユーザーとして Tavi Ai を起動するか、次のアドレスを Web ブラウザで開いてください：</translation>
    </message>
    <message>
        <source>Localized.kChangeLog_NoViewer</source>
        <extracomment>The change log cannot be shown: its web viewer could not be loaded. Open this address in a web browser:</extracomment>
        <translation>Web ビューアを読み込めなかったため、変更履歴を表示できません。次のアドレスを Web ブラウザで開いてください：</translation>
    </message>
    <message>
        <source>Localized.kAlert_DocumentNotRead</source>
        <extracomment>The document “%1” could not be read.</extracomment>
        <translation>書類「%1」を読み込めませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_DocumentNotHandled</source>
        <extracomment>The document “%1” could not be handled.</extracomment>
        <translation>書類「%1」を処理できませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_DocumentSkipped</source>
        <extracomment>It is skipped.</extracomment>
        <translation>この書類はスキップされます。</translation>
    </message>
    <message>
        <source>Localized.kAlert_FolderClosed</source>
        <extracomment>A folder on its path does not let you in.</extracomment>
        <translation>この書類のあるフォルダを開く権限がありません。</translation>
    </message>
    <message>
        <source>Localized.kAlert_NameNotUtf8</source>
        <extracomment>Its name is not valid UTF-8, so it cannot be opened.</extracomment>
        <translation>書類の名前が UTF-8 として正しくないため、開くことができません。</translation>
    </message>
    <message>
        <source>Localized.kAlert_WorkingFolderGone</source>
        <extracomment>It was given relative to a folder that no longer exists, so it cannot be found.</extracomment>
        <translation>もう存在しないフォルダからの相対名で指定されたため、見つけることができません。</translation>
    </message>
    <message>
        <source>Localized.kAlert_LaunchFailedOne</source>
        <extracomment>%1 could not be launched with %2 document.</extracomment>
        <translation>%1 を %2 個の書類とともに起動できませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_LaunchFailedMany</source>
        <extracomment>%1 could not be launched with %2 documents.</extracomment>
        <translation>%1 を %2 個の書類とともに起動できませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_ApplicationGone</source>
        <extracomment>The application is no longer at %1.</extracomment>
        <translation>アプリケーションが見つかりません: %1</translation>
    </message>
    <message>
        <source>Localized.kAlert_LaunchNotRun</source>
        <extracomment>The launch command could not be run.</extracomment>
        <translation>起動コマンドを実行できませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_LaunchStatus</source>
        <extracomment>The launch command ended with status %1.</extracomment>
        <translation>起動コマンドが終了コード %1 で終了しました。</translation>
    </message>
    <message>
        <source>Localized.kAlert_ShowDetails</source>
        <extracomment>Show Details...</extracomment>
        <translation>詳細を表示...</translation>
    </message>
    <message>
        <source>Localized.kAlert_HideDetails</source>
        <extracomment>Hide Details...</extracomment>
        <translation>詳細を隠す...</translation>
    </message>
    <message>
        <source>Localized.kAboutVersion</source>
        <extracomment>Version %1</extracomment>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Localized.kAlert_Bug2531</source>
        <extracomment>Danger!&#13;Illustrator CC 2021 v25.3.1 is installed</extracomment>
        <translation>危険！&#13;Illustrator CC 2021 v25.3.1 が&#13;インストールされています</translation>
    </message>
    <message>
        <source>Localized.kAlert_Bug2531Explanation</source>
        <extracomment>There is serious bugs in v25.3.1.&#13;Please do not use this version.</extracomment>
        <translation>v25.3.1 には深刻なバグがあります。&#13;このバージョンを使わないでください。</translation>
    </message>
    <message>
        <source>Localized.kAlert_Bug2200</source>
        <extracomment>Danger!&#13;Illustrator CC 2018 v22.0.0 is installed</extracomment>
        <translation>危険！&#13;Illustrator CC 2018 v22.0.0 が&#13;インストールされています</translation>
    </message>
    <message>
        <source>Localized.kAlert_Bug2200Explanation</source>
        <extracomment>There is a serious bug in v22.0.0.&#13;Please update it now.</extracomment>
        <translation>v22.0.0 には深刻なバグがあります。&#13;すぐにアップデートしてください。</translation>
    </message>
    <message>
        <source>Localized.kAlert_Bug2100</source>
        <extracomment>Danger!&#13;Illustrator CC 2017 v%1 is installed</extracomment>
        <translation>危険！&#13;Illustrator CC 2017 v%1 が&#13;インストールされています</translation>
    </message>
    <message>
        <source>Localized.kAlert_Bug2100Explanation</source>
        <extracomment>There is a problem which causes garbled characters of spot color name in v%1. Please update it now.</extracomment>
        <translation>v%1 には特色名の文字化けを誘発する不具合があります。&#13;すぐにアップデートしてください。</translation>
    </message>
    <message>
        <source>Localized.kAlert_NotListed</source>
        <extracomment>An installed application could not be listed.</extracomment>
        <translation>インストールされているアプリケーションを一覧に表示できませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_NotListedExplanation</source>
        <extracomment>Its folder&apos;s name is not valid UTF-8, so Tavi Ai reaches it through a link in a folder of its own that only you may use, and no such link could be made in %1: a folder there belongs to another user, is a link, or cannot be written.</extracomment>
        <translation>フォルダ名が有効な UTF-8 ではないため、Tavi Ai はあなただけが使える専用フォルダ内のリンクを通してアクセスしますが、%1 にそのリンクを作成できませんでした。そこにあるフォルダが他のユーザーのものであるか、リンクであるか、書き込めません。</translation>
    </message>
    <message>
        <source>Localized.kAlert_XmpReaderNotStarted</source>
        <extracomment>The XMP reader “%1” could not be started.</extracomment>
        <translation>XMP リーダー「%1」を起動できませんでした。</translation>
    </message>
    <message>
        <source>Localized.kAlert_XmpReaderNonsense</source>
        <extracomment>The XMP reader “%1” gave an answer no XMP reader gives.</extracomment>
        <translation>XMP リーダー「%1」から、XMP リーダーが返すはずのない応答がありました。</translation>
    </message>
    <message>
        <source>Localized.kAlert_XmpReaderExplanation</source>
        <extracomment>Until Tavi Ai is started again, documents are read without it: an application that only a document&apos;s XMP metadata names is not recognized.</extracomment>
        <translation>Tavi Ai を次に起動するまで、書類はこのリーダーを使わずに読み込まれます。書類の XMP メタデータにしか記されていないアプリケーションは認識されません。</translation>
    </message>
    <message>
        <source>Localized.kAlert_WillIconCopy</source>
        <extracomment>Import file icons from Illustrator.app installed.</extracomment>
        <translation>インストールされている Illustrator.app から&#13;ファイルアイコンを取り込みます。</translation>
    </message>
    <message>
        <source>Localized.kAlert_WillIconCopyExplanation</source>
        <extracomment>This process is executed as necessary.</extracomment>
        <translation>この処理は必要に応じて実行されます。</translation>
    </message>
</context>
<context>
    <name>LocalizedMI</name>
    <message>
        <source>LocalizedMI.kInfo</source>
        <extracomment>Info</extracomment>
        <translation>情報</translation>
    </message>
    <message>
        <source>LocalizedMI.kValue</source>
        <extracomment>Value</extracomment>
        <translation>値</translation>
    </message>
    <message>
        <source>LocalizedMI.kMicrosecond</source>
        <extracomment>Microsecond</extracomment>
        <translation>マイクロ秒</translation>
    </message>
    <message>
        <source>LocalizedMI.kFileName</source>
        <extracomment>File Name</extracomment>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>LocalizedMI.kFinderInfo_Creator</source>
        <extracomment>Finder Info: Creator</extracomment>
        <translation>Finder 情報: クリエータ</translation>
    </message>
    <message>
        <source>LocalizedMI.kFinderInfo_Type</source>
        <extracomment>Finder Info: File Type</extracomment>
        <translation>Finder 情報: ファイルタイプ</translation>
    </message>
    <message>
        <source>LocalizedMI.kLabel_FileSize</source>
        <extracomment>File Size: </extracomment>
        <translation>ファイルサイズ: </translation>
    </message>
    <message>
        <source>LocalizedMI.kLabel_Created</source>
        <extracomment>Created:</extracomment>
        <translation>作成:</translation>
    </message>
    <message>
        <source>LocalizedMI.kLabel_Saved</source>
        <extracomment>Compatible:</extracomment>
        <translation>互換:</translation>
    </message>
    <message>
        <source>LocalizedMI.kLabel_Refer_to_the_List</source>
        <extracomment>Refer to the List</extracomment>
        <translation>リストを参照してください</translation>
    </message>
    <message>
        <source>LocalizedMI.kDecision</source>
        <extracomment>Decision</extracomment>
        <translation>判定</translation>
    </message>
    <message>
        <source>LocalizedMI.kClose</source>
        <extracomment>Close</extracomment>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>LocalizedMenu</name>
    <message>
        <source>LocalizedMenu.kDelete</source>
        <extracomment>Delete</extracomment>
        <translation>削除</translation>
    </message>
    <message>
        <source>LocalizedMenu.kCut</source>
        <extracomment>Cut</extracomment>
        <translation>カット</translation>
    </message>
    <message>
        <source>LocalizedMenu.kFile</source>
        <extracomment>File</extracomment>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>LocalizedMenu.kEdit</source>
        <extracomment>Edit</extracomment>
        <translation>編集</translation>
    </message>
    <message>
        <source>LocalizedMenu.kCopy</source>
        <extracomment>Copy</extracomment>
        <translation>コピー</translation>
    </message>
    <message>
        <source>LocalizedMenu.kPaste</source>
        <extracomment>Paste</extracomment>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>LocalizedMenu.kHelp</source>
        <extracomment>Help</extracomment>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>LocalizedMenu.kSelectAll</source>
        <extracomment>Select All</extracomment>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>LocalizedMenu.kQuit</source>
        <extracomment>Quit</extracomment>
        <translation>終了</translation>
    </message>
    <message>
        <source>LocalizedMenu.kFileClose</source>
        <extracomment>Close</extracomment>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>LocalizedMenu.kWindow</source>
        <extracomment>Window</extracomment>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>LocalizedMenu.kMinimize</source>
        <extracomment>Minimize</extracomment>
        <translation>しまう</translation>
    </message>
    <message>
        <source>LocalizedMenu.kZoom</source>
        <extracomment>Zoom</extracomment>
        <translation>拡大／縮小</translation>
    </message>
    <message>
        <source>LocalizedMenu.kBringAllToFront</source>
        <extracomment>Bring All to Front</extracomment>
        <translation>すべてを手前に移動</translation>
    </message>
    <message>
        <source>LocalizedMenu.kLocal</source>
        <extracomment>en</extracomment>
        <translation>ja</translation>
    </message>
    <message>
        <source>LocalizedMenu.Change_Log</source>
        <extracomment>Change Log</extracomment>
        <translation>変更履歴</translation>
    </message>
    <message>
        <source>LocalizedMenu.kAboutCaption</source>
        <extracomment>About %1</extracomment>
        <translation>%1 について</translation>
    </message>
</context>
<context>
    <name>MyGlobal</name>
    <message>
        <source>MyGlobal.kNotDetected</source>
        <extracomment>-- Not detected due to limiting read size --</extracomment>
        <translation>-- 読み込みサイズの制限により検出されませんでした --</translation>
    </message>
    <message>
        <source>MyGlobal.kDetectInfo</source>
        <extracomment>Detect</extracomment>
        <translation>検出</translation>
    </message>
    <message>
        <source>MyGlobal.kDetect_Info_without_Limiting_Read_Size</source>
        <extracomment>Detect without Time Limit</extracomment>
        <translation>制限時間なしで検出</translation>
    </message>
</context>
</TS>
