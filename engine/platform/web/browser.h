#pragma once
// The functions of library_fretbloom.js, the browser half of the web backend.

extern "C" {
int fb_audio_init();
int fb_audio_play(int id, const char* path, int loop, float pitch, float pan, float gain);
void fb_audio_preload(const char* path);
void fb_audio_stop(int id);
void fb_audio_stop_all();
void fb_audio_pause_all();
void fb_audio_resume_all();
int fb_audio_is_playing(int id);
int fb_audio_take_failure(char* buffer, int size);
void fb_audio_report();

// A malloc'd copy of the text under key (free it), or null.
char* fb_store_read(const char* key);
int fb_store_write(const char* key, const char* text);

void fb_back_install();
int fb_back_take();

void fb_page_ended();
}
