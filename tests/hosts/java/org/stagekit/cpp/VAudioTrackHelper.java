package org.stagekit.cpp;

public class VAudioTrackHelper {
    public static void playTrack(String path, int id, double start, double end, int mode) {
        SystemHelper.heard.add("playTrack," + path + "," + id + "," + start + "," + end + "," + mode);
    }
}
