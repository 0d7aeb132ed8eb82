package com.vantorix.Quillmoor;

import org.stagekit.cpp.SystemHelper;

public class PlatformHelper {
    /** An emoji, and then half of one. */
    public static String getPlatformModel() { return SystemHelper.watched(new String("平板\uD83C\uDF40\uD83C")); }

    public static long getAvailableInternalMemorySize() { return 5L << 30; }
}
