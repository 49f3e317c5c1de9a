<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>DataFolderLock</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQChangePasswordDialog</name>
    <message>
        <source>Old password:</source>
        <translation>現在のパスワード:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>新しいパスワード:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>新しいパスワードの確認:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>パスワードが正しくありません。</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>6 文字以上で入力してください。</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>パスワードが一致しません。</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>パスワードを変更できませんでした。以前のパスワードが引き続き使用されます。</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>パスワードを変更できず、ライブラリを以前のパスワードに戻すこともできませんでした。失われたものはありません。アプリケーションを閉じるまでは以前のパスワードでロックを解除でき、次回の起動からは新しいパスワードで解除できます。今すぐ変更を完了するには、同じ新しいパスワードでもう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>IQDatabaseMgr</name>
    <message>
        <source>The catalogue %1 is missing or damaged: the file is empty, but the vault holds files that it listed. Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is missing or damaged: there is no such file, but the vault holds files that it listed. Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is damaged: file is not a database (%2 bytes, less than one page).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 could not be set up: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQFullViewFrame</name>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>左に回転</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>右に回転</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>現在のファイルを開けません。ファイルが破損しているか、サポートされていません。</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>回転を保存できませんでした。</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 をお気に入りから削除しました。</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 をお気に入りに追加しました。</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>お気に入りから削除</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>%1 をエクスポートできませんでした。</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 をエクスポートしました。</translation>
    </message>
    <message>
        <source>%1 could not be removed from Favorites.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be added to Favorites.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQLibraryFrame</name>
    <message>
        <source>Library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>ファイルのインポート</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>フォルダーのインポート</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>名前順</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>種類順</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>作成日順</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>インポート日順</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>昇順</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>降順</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>お気に入り</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>アルバム</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新しいアルバム</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>アルバムを削除</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 個のファイル</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 枚の写真</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 個の PDF ファイル</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 本のビデオ</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 個のアルバム</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>ライブラリのデータベースを開けなかったため、ファイルをインポートできません。</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>インポート中</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>%1 個のファイルをインポートできませんでした。</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>サポートされているファイルはインポートされませんでした</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>インポートしたファイルをライブラリのデータベースに記録できなかったため、何もインポートされませんでした。</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 個のファイルをインポートしました。%2 個のファイルはインポートできませんでした。</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 個のファイルを暗号化してライブラリにインポートしました。アルバムに追加しますか？</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>今後は表示しない</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 個のファイルをエクスポートしました。</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>%1 個のファイルをエクスポートできませんでした。</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 個のファイルをエクスポートしました。%2 個のファイルはエクスポートできませんでした。</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>選択の反転</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>お気に入りから削除</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>アルバムから削除</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>アルバムに追加</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 個のファイルを %2 に追加しました。</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>アルバム名を入力してください:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>アルバム名を入力してください。</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>選択したアルバムをライブラリから削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>選択したファイルをライブラリから完全に削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>削除中...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>選択したファイルをお気に入りから削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>選択したファイルをアルバムから削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 個のファイルをお気に入りに追加しました。</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>この名前のアルバムは既にライブラリに存在します。</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>名前を &quot;.&quot; または &quot;..&quot; にすることはできません。また、&quot;/&quot; や &quot;\&quot; を含めることはできません。</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so the library cannot be shown and no files can be imported.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library&apos;s database &quot;%1&quot; is damaged and cannot be read in full, so the library is not shown. Nothing has been changed in it; restore it from a backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library&apos;s database &quot;%1&quot; is damaged, so no files can be imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be added to %1 in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album &quot;%1&quot; could not be saved in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album &quot;%1&quot; was saved, but could not be read back from the library&apos;s database. It shows when the library is opened again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted from the library&apos;s database. It and the files not yet deleted are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be removed from the favorites in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be removed from the album in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be added to Favorites in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album(s) could not be removed from the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be renamed in the library&apos;s database; it keeps its name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQLoginFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>こんにちは、%1 さん</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>パスワード:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>ロック解除</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>6 文字以上で入力してください。</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>パスワードが正しくありません。</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>パスワードが正しくありません。</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>セキュリティ レベル:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>アプリケーションを最小化したときに自動的にロックする</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>標準レベル</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>このレベルでは、エクスポートするときと設定を開くときに、パスワードを再入力する必要があります。</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>セキュリティ</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>セキュリティ設定を保存できませんでした。設定はアプリケーションを閉じるまで有効です。</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>パスワードの変更...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>パスワードを変更しました。</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>こんにちは、%1 さん。%2 へようこそ</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>パスワードを設定してください</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>パスワード:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>パスワードの確認:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* 6 文字以上で入力してください。</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>6 文字以上で入力してください。</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>パスワードが一致しません。</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>パスワードを保存できませんでした。データ フォルダーに書き込めるか確認して、もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>オンライン ヘルプ</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>製品に関するよくある質問</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>カスタマー サービスに問い合わせる</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>言語を切り替えました。アプリケーションを再起動してください。</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>アプリケーションを再起動できませんでした。新しい言語を使用するには、もう一度起動してください。</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>パスワードが正しくありません。</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>ファイルのインポート...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>フォルダーのインポート...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>設定...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>実際のサイズ</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>A password change that was cut off is still pending: the library&apos;s database &quot;%1&quot; could not be read at this start. Nothing is lost and nothing has been changed: the old and the new password are both kept. Start the application again once the database can be read; the change is then completed or undone, and one of the two passwords unlocks everything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off is still pending: the library&apos;s database &quot;%1&quot; is missing or lists nothing, while the vault holds files. Nothing is lost and nothing has been changed: the old and the new password are both kept. Start the application again once the database is back in place; the change is then completed or undone, and one of the two passwords unlocks everything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off could not be settled: no file or album in the library&apos;s database is stored under either the old or the new password. Nothing has been removed: the credentials of both are kept, and your current password still unlocks the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off left new credentials that cannot be read in the data folder &quot;%1&quot;. Nothing has been removed, and your current password still unlocks the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off could not be completed: the data folder &quot;%1&quot; could not be written. Nothing is lost: your files are stored under your new password. Start the application again once the folder can be written; your new password then unlocks everything. Until then your old password unlocks the application, but its library is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file or album is stored under this password, but the library&apos;s database holds %1 file(s) and %2 album(s) stored under another password. Nothing has been removed: they are shown when the password they were stored under is in use.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Filename: %1<byte value="xd"/>
Creation Date: %2<byte value="xd"/>
Imported Date: %3</source>
        <translation>ファイル名: %1<byte value="xd"/>
作成日: %2<byte value="xd"/>
インポート日: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>名前: %1<byte value="xd"/>
作成日: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルの保存</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>展開設定が無効です:
%1</translation>
    </message>
    <message>
        <source>Another copy of the program has the data folder
%1
open. Only one copy at a time can use it: close the other copy, then start this one again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder
%1
could not be locked (%2), so the program cannot tell whether another copy of it has the folder open. Two copies at once can leave pictures that no password opens.

Open it only when no other copy of the program is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
