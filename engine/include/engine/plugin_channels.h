/*
 * Names of the plugin channels the runner registers, with their methods. Arguments and replies
 * are JSON; binary data travels as base64 text. Every method replies asynchronously; wrong
 * arguments reply the error "bad_arguments", a failed operation a code of its own.
 *
 * pexaro/deep_links
 *   getInitialLink {}                          -> string | null  (first link of the command line)
 *   stream pexaro/deep_links/events            events: string (each link, command line first)
 * pexaro/notifications
 *   show {id:int, title:string, body?:string, payload?:string}  -> null
 *   cancel {id:int}                            -> null
 *   cancelAll {}                               -> null
 * pexaro/notifications_core
 *   activeNotifications {}                     -> [{id, title, body, payload}]
 * pexaro/file_saver
 *   saveBytes {path:string (absolute), data:base64}            -> string (the path)
 * pexaro/file_selector
 *   openFile {title?, acceptLabel?, initialDirectory?, multiple?:bool,
 *             filters?:[{label:string, patterns?:[string], mimeTypes?:[string]}]}
 *                                              -> [string]  (empty when cancelled)
 *   saveFile {title?, acceptLabel?, initialDirectory?, suggestedName?, filters?}
 *                                              -> string | null
 *   getDirectoryPath {title?, initialDirectory?}               -> string | null
 * pexaro/media  (one player per sound)
 *   create {}                                  -> {playerId:int}
 *   open {playerId, path|uri:string, play?:bool}               -> null
 *   play | pause | stop | dispose {playerId}   -> null
 *   seek {playerId, positionMs:number}         -> null
 *   setVolume {playerId, volume:number 0..1}   -> null
 *   state {playerId}                           -> {playing, positionMs, durationMs, volume}
 *   stream pexaro/media/events                 events: {playerId, event:"completed"|"error"}
 * pexaro/printing
 *   printPdf {data:base64, name?:string}       -> {completed:bool}  (print dialog with preview)
 *   exportPdf {data:base64, path:string, name?:string}           -> {completed:bool}
 * pexaro/lottie
 *   load {json:string} | {data:base64 (dotLottie), entry?:string}
 *        -> {animationId, frameCount, frameRate, durationMs, width, height}
 *   renderFrame {animationId, frame:int, width:int, height:int}
 *        -> {width, height, stride, format:"argb32_premultiplied", pixels:base64}
 *   dispose {animationId}                      -> null
 * pexaro/url_launcher
 *   canLaunch {url:string}                     -> bool
 *   launch {url:string}                        -> true (failure: error "launch_failed")
 */
#ifndef PEXARO_ENGINE_PLUGIN_CHANNELS_H
#define PEXARO_ENGINE_PLUGIN_CHANNELS_H

#define PEXARO_CHANNEL_DEEP_LINKS "pexaro/deep_links"
#define PEXARO_CHANNEL_DEEP_LINK_EVENTS "pexaro/deep_links/events"
#define PEXARO_CHANNEL_NOTIFICATIONS "pexaro/notifications"
#define PEXARO_CHANNEL_NOTIFICATIONS_CORE "pexaro/notifications_core"
#define PEXARO_CHANNEL_FILE_SAVER "pexaro/file_saver"
#define PEXARO_CHANNEL_FILE_SELECTOR "pexaro/file_selector"
#define PEXARO_CHANNEL_MEDIA "pexaro/media"
#define PEXARO_CHANNEL_MEDIA_EVENTS "pexaro/media/events"
#define PEXARO_CHANNEL_PRINTING "pexaro/printing"
#define PEXARO_CHANNEL_LOTTIE "pexaro/lottie"
#define PEXARO_CHANNEL_URL_LAUNCHER "pexaro/url_launcher"

#endif /* PEXARO_ENGINE_PLUGIN_CHANNELS_H */
