// The web table's lint: typescript-eslint's strict and stylistic rules with
// the type checker's help, for the table, its tests and its build script.
// Formatting is prettier's (.prettierrc); no rule here is about layout.
import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig(
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  tseslint.configs.strictTypeChecked,
  tseslint.configs.stylisticTypeChecked,
  {
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      // Numbers read well in a sentence or a CSS value.
      '@typescript-eslint/restrict-template-expressions': ['error', { allowNumber: true }],
      // `(e) => show(e)`, and `return letGo()` in a function that returns
      // nothing, are the table's idiom, not a value lost.
      '@typescript-eslint/no-confusing-void-expression': [
        'error',
        { ignoreArrowShorthand: true, ignoreVoidReturningFunctions: true },
      ],
      // It reads `list[i]?.x` as needless without noUncheckedIndexedAccess,
      // and the checks for what older browsers lack as dead: it would have
      // the guards taken out that keep the table from throwing.
      '@typescript-eslint/no-unnecessary-condition': 'off',
      // An empty string falls back as much as a missing one: a name field
      // left empty takes the kept name.
      '@typescript-eslint/prefer-nullish-coalescing': ['error', { ignorePrimitives: { string: true } }],
      // node:test runs the suites that describe() and test() register.
      '@typescript-eslint/no-floating-promises': [
        'error',
        { allowForKnownSafeCalls: [{ from: 'package', package: 'node:test', name: ['describe', 'test', 'it'] }] },
      ],
    },
  },
  // The build script and this file are plain JavaScript run by node.
  { files: ['**/*.mjs'], extends: [tseslint.configs.disableTypeChecked], languageOptions: { globals: globals.node } },
);
