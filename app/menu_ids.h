#pragma once

// Command ids of the main menu and the ids of the dialogs.
// Included by the program and by spirelle.rc.

#define IDM_SHOW_PARAMS 2
#define IDM_RESET_PARAMS 3
#define IDM_EXIT 101
// The ids of every command live here: the menu resource (spirelle.rc), the
// command table (commands.cpp), the page's script (generated from this file
// at build time) and the tests take them from here.
//
// The curve types' items: the six at 102 to 107, further types at 150 to
// 159 (IDM_TYPE_SEVENTH + n, as spirelle.rc writes them), room for sixteen
// in all, in the order of the catalogue's rows (curve/curve_catalogue.h).
// The command table gives each row its item; nothing computes a type from
// an id.
#define IDM_TYPE_PSEUDOBASEBALL 102
#define IDM_TYPE_HELIX 103
#define IDM_TYPE_VORTEX 104
#define IDM_TYPE_PHONE_CORD 105
#define IDM_TYPE_RUFFLE 106
#define IDM_TYPE_RANDOM 107
#define IDM_TYPE_SEVENTH 150
#define IDM_TYPE_LAST 159
#define IDM_TYPE_CUSTOM 108
#define IDM_TYPE_PARAMETRIC 168
#define IDM_LIGHT_ON_TOP 109
#define IDM_FAST_SHADING 111
#define IDM_STEP_SIZE_INCREASE 112
#define IDM_WIDE_ANGLE 113
#define IDM_X_ROTATE 114
#define IDM_STEPS_INCREASE 116
#define IDM_PRETTY_SHADING 117
#define IDM_STEP_SIZE_DECREASE 118
#define IDM_TELEPHOTO 119
#define IDM_Z_ROTATE 120
#define IDM_Y_ROTATE 121
#define IDM_WIDTH_INCREASE 127
#define IDM_WIDTH_DECREASE 128
#define IDM_STEPS_DECREASE 129
#define IDM_ABOUT 134
#define IDM_HELP_CONTENTS 135
#define IDM_KAPPA_INCREASE 136
#define IDM_KAPPA_DECREASE 137
#define IDM_TAU_INCREASE 138
#define IDM_TAU_DECREASE 139
#define IDM_SAVE_PICTURE 140
#define IDM_COPY_VIEW_COMMAND 141
#define IDM_ACCURATE_INTEGRATOR 142
#define IDM_CURVE_FACTS 143
#define IDM_CLOSE_CURVE 144
#define IDM_OUTLINES 160
#define IDM_DARK_BACKGROUND 163
#define IDM_FULL_SCREEN 164
#define IDM_LARGER_TEXT 165
#define IDM_SMALLER_TEXT 166
#define IDM_SAVE_ANIMATION 161
#define IDM_SAVE_GRAPHS 2130
#define IDM_OPEN_CURVE_DATA 162
#define IDM_EXPORT_TABLE 167
#define IDM_TUMBLE 300
// The lesson view.
#define IDM_RESET_VIEW 2101
#define IDM_CURVATURE_WINDOW 2102
#define IDM_SHOW_FRAME 2103
#define IDM_GROW 2104
#define IDM_OSCULATING_CIRCLE 2105
#define IDM_BISHOP_RIBBON 2110
#define IDM_CLOSE_RIBBON 2111
#define IDM_TWO_COLOR 666

// Types > Custom...: the dialog and its controls. OK and Cancel are the
// system's own ids, 1 and 2.
#define IDD_CUSTOM_CURVE 200
#define IDC_KAPPA 201
#define IDC_KAPPA_ERROR 202
#define IDC_TAU 203
#define IDC_TAU_ERROR 204
#define IDC_KAPPA_LABEL 205
#define IDC_TAU_LABEL 206
#define IDC_CUSTOM_HINT 207
#define IDC_PARAMETRIC_WAY 208

// Parameters > Close the Curve...: the dialog and its controls.
#define IDD_CLOSE_CURVE 210
#define IDC_CLOSE_PERIOD 211
#define IDC_CLOSE_REPEATS 212
#define IDC_CLOSE_ERROR 213
#define IDC_CLOSE_PERIOD_LABEL 214
#define IDC_CLOSE_REPEATS_LABEL 215
#define IDC_CLOSE_HINT 216

// The Custom dialog's r(t) page and its controls.
#define IDD_PARAMETRIC_CURVE 230
#define IDC_X 231
#define IDC_Y 232
#define IDC_Z 233
#define IDC_T_FROM 234
#define IDC_T_TO 235
#define IDC_PARAMETRIC_ERROR 236
#define IDC_X_LABEL 237
#define IDC_Y_LABEL 238
#define IDC_Z_LABEL 239
#define IDC_T_FROM_LABEL 240
#define IDC_T_TO_LABEL 241
#define IDC_PARAMETRIC_HINT 242
#define IDC_FORMULA_WAY 243

// The box long work shows while it runs: what is done so far, and Cancel
// (the system's id, 2).
#define IDD_PROGRESS 220
#define IDC_PROGRESS_TEXT 221

// Window styles of the dialog, spelt out for the resource script, which
// includes no system header: WS_POPUP | WS_CAPTION | WS_SYSMENU |
// DS_MODALFRAME | DS_CENTER, ES_AUTOHSCROLL for the edit fields, and
// SS_NOPREFIX for texts that show an & as it is.
#define SPIRELLE_DIALOG_STYLE 0x80C80880L
// The progress box, modeless, shown as it is made: WS_POPUP | WS_VISIBLE |
// WS_CAPTION | DS_MODALFRAME | DS_CENTER.
#define SPIRELLE_PROGRESS_STYLE 0x90C00880L
#define SPIRELLE_EDIT_STYLE 0x0080L
#define SPIRELLE_PLAIN_TEXT_STYLE 0x0080L
