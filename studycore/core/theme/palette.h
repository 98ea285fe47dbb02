#pragma once

// Every colour the screens draw with, named once. Constexpr and free of GTK, so logic and
// paint code alike take their colours from here; a screen writes a literal only for a one-off
// colour nothing else uses, with a note of what it is.

#include "core/theme/color.h"

namespace pexaro::palette {

// Brand purple and its tones: hovers, the AI lilacs.
inline constexpr Color kBrandPurple{0xFF8B45A3};
inline constexpr Color kLightPurple{0xFFAB68C4};
inline constexpr Color kDeepPurple{0xFF3D1E4D};
inline constexpr Color kPurpleHover{0xFF9A55B2};
inline constexpr Color kLobbyPurpleHover{0xFF9A55B3};
inline constexpr Color kExamPurpleHover{0xFF9B55B3};
inline constexpr Color kOlympiadPurpleHover{0xFF9D55B6};
inline constexpr Color kAiPurple{0xFFB57FD4};
inline constexpr Color kAiLilac{0xFFC58BD9};
inline constexpr Color kStatsLilac{0xFFC58BDB};
inline constexpr Color kSheetLilac{0xFFC68BDB};
inline constexpr Color kConfigLilac{0xFFC58FDA};
inline constexpr Color kPaleOrchid{0xFFE6C6F0};
inline constexpr Color kPaleLilac{0xFFD9B8E6};
inline constexpr Color kDustyPurple{0xFF9D6EAD};

// Gold: the accent, the first place, the rewards.
inline constexpr Color kAccentGold{0xFFECC855};
inline constexpr Color kDeepGold{0xFFD4A017};

// Dark surface levels, from the window behind everything up to the outlines.
inline constexpr Color kBackground{0xFF121212};
inline constexpr Color kPageBackground{0xFF1A1A1A};
inline constexpr Color kSurface{0xFF242424};
inline constexpr Color kRaisedSurface{0xFF2E2E2E};
inline constexpr Color kOutline{0xFF3D3D3D};
inline constexpr Color kPanel{0xFF1E1E1E};
inline constexpr Color kTile{0xFF2A2A2A};
inline constexpr Color kTileBorder{0xFF333333};
inline constexpr Color kDivider{0xFF3A3A3A};
inline constexpr Color kHandle{0xFF4A4A4A};

// Other neutral greys, named by their level (kGreyNN is 0xFFNNNNNN).
inline constexpr Color kGrey14{0xFF141414};
inline constexpr Color kGrey16{0xFF161616};
inline constexpr Color kGrey18{0xFF181818};
inline constexpr Color kGrey1C{0xFF1C1C1C};
inline constexpr Color kGrey1F{0xFF1F1F1F};
inline constexpr Color kGrey20{0xFF202020};
inline constexpr Color kGrey22{0xFF222222};
inline constexpr Color kGrey23{0xFF232323};
inline constexpr Color kGrey26{0xFF262626};
inline constexpr Color kGrey2B{0xFF2B2B2B};
inline constexpr Color kGrey2C{0xFF2C2C2C};
inline constexpr Color kGrey2F{0xFF2F2F2F};
inline constexpr Color kGrey30{0xFF303030};
inline constexpr Color kGrey44{0xFF444444};
inline constexpr Color kGrey55{0xFF555555};
inline constexpr Color kGrey5A{0xFF5A5A5A};
inline constexpr Color kGrey6A{0xFF6A6A6A};
inline constexpr Color kGrey7A{0xFF7A7A7A};
inline constexpr Color kGrey8A{0xFF8A8A8A};
inline constexpr Color kGrey9A{0xFF9A9A9A};
inline constexpr Color kGrey9E{0xFF9E9E9E};
inline constexpr Color kGreyAA{0xFFAAAAAA};
inline constexpr Color kGreyB8{0xFFB8B8B8};
inline constexpr Color kGreyBD{0xFFBDBDBD};
inline constexpr Color kGreyC8{0xFFC8C8C8};
inline constexpr Color kGreyCC{0xFFCCCCCC};
inline constexpr Color kGreyCF{0xFFCFCFCF};
inline constexpr Color kGreyD0{0xFFD0D0D0};
inline constexpr Color kGreyE0{0xFFE0E0E0};

// Text levels and the two extremes.
inline constexpr Color kSecondaryText{0xFFB0B0B0};
inline constexpr Color kTertiaryText{0xFF808080};
inline constexpr Color kWhite{0xFFFFFFFF};
inline constexpr Color kBlack{0xFF000000};

// Status colours.
inline constexpr Color kSuccess{0xFF4CAF50};
inline constexpr Color kErrorRed{0xFFEF5350};
inline constexpr Color kWarning{0xFFFFA726};
inline constexpr Color kInfo{0xFF29B6F6};
inline constexpr Color kStreakOrange{0xFFFF9600};
inline constexpr Color kSuspensionRed{0xFFE57373};
// Older names of the status colours.
inline constexpr Color kGreen = kSuccess;
inline constexpr Color kRed = kErrorRed;
inline constexpr Color kOrange = kWarning;
inline constexpr Color kLightBlue = kInfo;

// Single hues that several screens share.
inline constexpr Color kMint{0xFF5FD39A};
inline constexpr Color kTeal{0xFF4FB8A6};
inline constexpr Color kCyan{0xFF26C6DA};
inline constexpr Color kSage{0xFF7FB8A4};
inline constexpr Color kPaleMauve{0xFFE6E1EA};
inline constexpr Color kVividGreen{0xFF00C853};
inline constexpr Color kVividBlue{0xFF2979FF};
inline constexpr Color kVividRed{0xFFFF1744};
inline constexpr Color kNeonPink{0xFFFF4FD8};
inline constexpr Color kNeonCyan{0xFF4FF0FF};
inline constexpr Color kNeonYellow{0xFFFFD84F};

// The subject and activity swatches.
inline constexpr Color kSwatchViolet{0xFF7C3AED};
inline constexpr Color kSwatchSky{0xFF0EA5E9};
inline constexpr Color kSwatchEmerald{0xFF10B981};
inline constexpr Color kSwatchAmber{0xFFF59E0B};
inline constexpr Color kSwatchIndigo{0xFF6366F1};
inline constexpr Color kSwatchTeal{0xFF14B8A6};
inline constexpr Color kSwatchPink{0xFFEC4899};

// Medal metals (gold is kAccentGold).
inline constexpr Color kBronze{0xFFCD7F32};
inline constexpr Color kSilver{0xFFC0C0C0};

// League and achievement tiers.
inline constexpr Color kTierPlatinum{0xFFA0E9E0};
inline constexpr Color kTierDiamond{0xFF4FC3E0};
inline constexpr Color kTierMaster{0xFFD66BFF};
inline constexpr Color kTierEpic{0xFFB57BD6};
inline constexpr Color kTierMythic{0xFFFF5FA2};

// The warm dark surfaces of the statistics, results and onboarding screens.
inline constexpr Color kPlumSurface{0xFF221E26};
inline constexpr Color kPlumCard{0xFF221D27};
inline constexpr Color kPlumRaised{0xFF2B2432};
inline constexpr Color kPlumGridLine{0xFF2E2833};
inline constexpr Color kPlumHairline{0xFF362E3D};
inline constexpr Color kPlumDim{0xFF3A3540};
inline constexpr Color kPlumInk{0xFF1A1418};
inline constexpr Color kHeatmapEmpty{0xFF2A2A35};

// The navy night palette of the study story card and the exported charts.
inline constexpr Color kInkNavy{0xFF1C1C2E};
inline constexpr Color kNightTrack{0xFF2A2A42};
inline constexpr Color kNightStamp{0xFF3A3A55};
inline constexpr Color kNightMuted{0xFF5A5A7A};
inline constexpr Color kNightLabel{0xFFD0D0E0};
inline constexpr Color kNightTitle{0xFFD0D0E8};
inline constexpr Color kNightPurple{0xFF9B59D0};
inline constexpr Color kNightPurpleDeep{0xFF7B3FB0};
inline constexpr Color kNightGoldDeep{0xFFD4A200};
inline constexpr Color kNightTeal{0xFF00C9A7};

// The light theme of the question screens.
inline constexpr Color kLightPage{0xFFF2F2ED};
inline constexpr Color kLightSurface{0xFFEFEFEA};
inline constexpr Color kLightRaised{0xFFE5E5E0};
inline constexpr Color kLightSubtleBorder{0xFFEAEAEE};
inline constexpr Color kLightBorder{0xFFD8D8DC};
inline constexpr Color kLightSecondaryText{0xFF52526A};
inline constexpr Color kLightTertiaryText{0xFF9898A8};

// Printed documents (white paper).
inline constexpr Color kPrintInk{0xFF1E1B26};
inline constexpr Color kPrintSlate{0xFF64748B};
inline constexpr Color kPrintLightSlate{0xFF94A3B8};
inline constexpr Color kPrintRule{0xFFCBD5E1};
inline constexpr Color kPrintPanel{0xFFF8F8F8};
inline constexpr Color kPrintLavender{0xFFF5F0FF};

// See-through: kWhiteAxx / kBlackAxx carry alpha 0xxx over white / black.
inline constexpr Color kTransparent{0x00000000};
inline constexpr Color kWhiteA0A{0x0AFFFFFF};
inline constexpr Color kWhiteA0D{0x0DFFFFFF};
inline constexpr Color kWhiteA0F{0x0FFFFFFF};
inline constexpr Color kWhiteA12{0x12FFFFFF};
inline constexpr Color kWhiteA14{0x14FFFFFF};
inline constexpr Color kWhiteA1A{0x1AFFFFFF};
inline constexpr Color kWhiteA1F{0x1FFFFFFF};
inline constexpr Color kWhiteA22{0x22FFFFFF};
inline constexpr Color kWhiteA40{0x40FFFFFF};
inline constexpr Color kBlackA59{0x59000000};
inline constexpr Color kBlackA66{0x66000000};
inline constexpr Color kBlackA8A{0x8A000000};
inline constexpr Color kBlackA8C{0x8C000000};
inline constexpr Color kBlackAB3{0xB3000000};
inline constexpr Color kSurfaceAB3{0xB3242424};

}  // namespace pexaro::palette
