package org.stagekit.cpp;

public class WeixinHelper {
    static native void nativeExecuteCallback(int errCode, int type, String extra, String content);
    static native void nativeExecutePayCallback(int errCode, int type, String extra);

    public static void share(int scene, int mediaType, String link, String title, String body, String image,
                             String userName, String path) {
        SystemHelper.heard.add(String.join(",", "share", "" + scene, "" + mediaType, link, title, body, image, userName, path));
        nativeExecuteCallback(0, 2, title, "{\"ok\":true}");
    }

    public static void wxpay(String order) { nativeExecutePayCallback(-2, 5, null); }
}
