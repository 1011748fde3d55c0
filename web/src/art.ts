// The card pictures tools/cardart draws, by the hashed names the build gave
// them: each loads when first shown and stays in the browser's cache.
declare const __ART__: Record<string, string>;

export function faceUrl(card: number): string {
  return `/${__ART__[`face${String(card).padStart(2, '0')}`]}`;
}

export const backUrl = (): string => `/${__ART__.back}`;
export const logoUrl = (): string => `/${__ART__.logo}`;
