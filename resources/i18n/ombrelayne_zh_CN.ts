<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Ombrelayne</name>
    <message>
        <source>Ombrelayne</source>
        <translation>Ombrelayne</translation>
    </message>
    <message>
        <source>Ombrelayne — file and folder comparison</source>
        <translation>Ombrelayne — 文件与文件夹比较</translation>
    </message>
    <message>
        <source>UI language: en (default) or zh</source>
        <translation>界面语言：en（默认）或 zh</translation>
    </message>
    <message>
        <source>UI theme: light (default) or dark</source>
        <translation>界面主题：light（默认）或 dark</translation>
    </message>
    <message>
        <source>Text compare mode</source>
        <translation>文本比较模式</translation>
    </message>
    <message>
        <source>Folder compare mode</source>
        <translation>文件夹比较模式</translation>
    </message>
    <message>
        <source>Folder sync mode</source>
        <translation>文件夹同步模式</translation>
    </message>
    <message>
        <source>Binary compare mode</source>
        <translation>二进制比较模式</translation>
    </message>
    <message>
        <source>Table compare mode</source>
        <translation>表格比较模式</translation>
    </message>
    <message>
        <source>Image compare mode</source>
        <translation>图片比较模式</translation>
    </message>
    <message>
        <source>Git repository compare mode</source>
        <translation>Git 仓库比较模式</translation>
    </message>
    <message>
        <source>Archive compare mode</source>
        <translation>压缩包比较模式</translation>
    </message>
    <message>
        <source>Checksum verification mode</source>
        <translation>校验和验证模式</translation>
    </message>
    <message>
        <source>Version info compare mode</source>
        <translation>版本信息比较模式</translation>
    </message>
    <message>
        <source>Export diff report to HTML after compare</source>
        <translation>比较后将差异报告导出为 HTML</translation>
    </message>
    <message>
        <source>Treat path as left side (shell context menu)</source>
        <translation>将路径作为左侧（资源管理器右键菜单）</translation>
    </message>
    <message>
        <source>Treat path as right side; pairs with prior --as-left</source>
        <translation>将路径作为右侧；与之前的 --as-left 配对</translation>
    </message>
    <message>
        <source>Registry compare mode</source>
        <translation>注册表比较模式</translation>
    </message>
    <message>
        <source>Duplicate finder mode</source>
        <translation>重复文件查找模式</translation>
    </message>
    <message>
        <source>Folder snapshot mode</source>
        <translation>文件夹快照模式</translation>
    </message>
    <message>
        <source>Disk usage mode</source>
        <translation>磁盘占用模式</translation>
    </message>
    <message>
        <source>Archive browse mode</source>
        <translation>压缩包浏览模式</translation>
    </message>
    <message>
        <source>Left file or folder path</source>
        <translation>左侧文件或文件夹路径</translation>
    </message>
    <message>
        <source>Right file or folder path</source>
        <translation>右侧文件或文件夹路径</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>会话</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>C/C++ source</source>
        <translation>C/C++ 源代码</translation>
    </message>
    <message>
        <source>Python script</source>
        <translation>Python 脚本</translation>
    </message>
    <message>
        <source>XML / HTML</source>
        <translation>XML / HTML</translation>
    </message>
    <message>
        <source>SQL</source>
        <translation>SQL</translation>
    </message>
    <message>
        <source>Shell script</source>
        <translation>Shell 脚本</translation>
    </message>
    <message>
        <source>Everything else</source>
        <translation>其他所有类型</translation>
    </message>
    <message>
        <source>Cannot open: %1</source>
        <translation>无法打开：%1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Go to line...</source>
        <translation>转到行...</translation>
    </message>
    <message>
        <source>Unfold all identical regions</source>
        <translation>展开所有相同区域</translation>
    </message>
    <message>
        <source>Word wrap</source>
        <translation>自动换行</translation>
    </message>
    <message>
        <source>Go to line</source>
        <translation>转到行</translation>
    </message>
    <message>
        <source>Line number (1-%1):</source>
        <translation>行号 (1-%1)：</translation>
    </message>
    <message>
        <source>Diff map: click a section to jump to it</source>
        <translation>差异图：单击某一段即可跳转到该处</translation>
    </message>
</context>
</TS>
