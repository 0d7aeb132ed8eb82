package org.stagekit.cpp;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** Lacks most of the real class's methods, on purpose. */
public class SystemHelper {
    static {
        System.loadLibrary("quillmoor");
    }

    public static final List<String> heard = new ArrayList<>();
    private static final List<WeakReference<String>> texts = new ArrayList<>();
    private static int volume;

    static native void nativeOnSystemEvent(int code);
    static native void nativeDispatchMessage(String name, String json);

    public static int getVolumn() { return volume; }

    public static void setVolumn(int value) {
        volume = value;
        nativeOnSystemEvent(0);
    }

    /** Sends the value back as a message named by the key. */
    public static void setSetting(String key, String value) {
        nativeDispatchMessage(watched(key), "{\"text\":\"" + watched(value) + "\",\"units\":" + value.length() + "}");
    }

    public static int openAppstore() { throw new IllegalStateException("no store"); }

    public static String getComeFrom() { return null; }

    public static String watched(String text) {
        texts.add(new WeakReference<>(text));
        return text;
    }

    /** How many of the watched texts somebody still holds. */
    public static String leaked() {
        System.gc();
        return Long.toString(texts.stream().filter(text -> text.get() != null).count());
    }

    public static String report() { return String.join("; ", heard); }
}
