package com.vantorix.Quillmoor;

public class QuillUtilsHelper {
    static native void nativeCallback(int type, int code, String extra);

    public static int chooseAvatar(int mode) {
        nativeCallback(1, 0, "/pictures/" + mode + ".png");
        nativeCallback(2, 0, "not a picture");
        return 1;
    }
}
